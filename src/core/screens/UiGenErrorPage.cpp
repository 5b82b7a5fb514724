/*
 * An empty third argument falls back to a translated general sentence, while a given one is shown
 * as it stands, untranslated; saving and deleting are switched off.
 */
#include "UiGenErrorPage.h"

#include "base/TS.h"
#include "generator/Field.h"

UiGenErrorPage::UiGenErrorPage() : GenListForm(QStringLiteral("ErrorPage")) {
    canDelete = false;
    canSave = false;
    maxWidth = 400;
}

QCoro::Task<GenControls> UiGenErrorPage::genFormGetControls(qint64, qint64, QString parentTableName) {
    const QString message =
        parentTableName.isEmpty() ? TS::l(QStringLiteral("An unknown error occurred")) : parentTableName;
    co_return GenControls{Field::textControl(message, QStringLiteral("errorText"))};
}
