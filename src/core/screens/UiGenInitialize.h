#pragma once

#include "forms/GenListForm.h"

// A one-time presentation of the application: the user agrees before going on to the login screen.
class UiGenInitialize : public GenListForm {
public:
    UiGenInitialize();

    QCoro::Task<GenControls> genFormGetControls(qint64 objectId, qint64 parentId,
                                                QString parentTableName) override;
    QCoro::Task<QString> genFormGetTitle(qint64 objectId, qint64 parentId, QString parentTableName) override;

    static QCoro::Task<QString> agreeAndContinue(GenControls controls, ScreenContext context);
};
