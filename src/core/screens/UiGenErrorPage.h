#pragma once

#include "generator/GenListForm.h"

// Shows one error text, handed over in the place of the parent table name.
class UiGenErrorPage : public GenListForm {
public:
    UiGenErrorPage();

    QCoro::Task<GenControls> genFormGetControls(qint64 objectId, qint64 parentId,
                                                QString parentTableName) override;
};
