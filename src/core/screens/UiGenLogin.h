#pragma once

#include "StartScreen.h"
#include "generator/FieldKey.h"

// The fields of the login form.
namespace LoginField {
inline constexpr TextKey userName{"userName"};
inline constexpr TextKey password{"password"};
// Shown once a proxy has asked for them.
inline constexpr TextKey proxyUser{"proxyUser"};
inline constexpr TextKey proxyPassword{"proxyPassword"};
inline constexpr FlagKey reset{"reset"};
} // namespace LoginField

// The sign-in screen with which every run begins.
class UiGenLogin : public StartScreen {
public:
    UiGenLogin();

    QCoro::Task<GenControls> genFormGetControls(qint64 objectId, qint64 parentId,
                                                QString parentTableName) override;
    QCoro::Task<QString> genFormGetTitle(qint64 objectId, qint64 parentId, QString parentTableName) override;

    // The "Sign in" action, on the current controls.
    QCoro::Task<GenAnswer> signIn(GenControls controls, ScreenContext context);
};
