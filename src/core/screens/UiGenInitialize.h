#pragma once

#include "StartScreen.h"

// A one-time presentation of the application: the user agrees before going on to the login screen.
class UiGenInitialize : public StartScreen {
public:
    UiGenInitialize();

    QCoro::Task<GenControls> genFormGetControls(qint64 objectId, qint64 parentId,
                                                QString parentTableName) override;
    QCoro::Task<QString> genFormGetTitle(qint64 objectId, qint64 parentId, QString parentTableName) override;

    static QCoro::Task<GenAnswer> agreeAndContinue(GenControls controls, ScreenContext context);
};
