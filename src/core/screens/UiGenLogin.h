#pragma once

#include "StartScreen.h"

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
