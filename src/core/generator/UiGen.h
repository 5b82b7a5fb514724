#pragma once

#include "GenAnswer.h"
#include "GenCard.h"
#include "GenControl.h"
#include "GenProperty.h"

#include <QCoro/QCoroTask>

// Facade between the pages and the registered definitions: every operation takes the definition's
// table name last and asks GenListForm::get(tableName). The definition is held for the whole
// operation, so an unregistered name's default definition lives until its answer is ready.
class UiGen {
public:
    static QCoro::Task<GenControls> genFormGetControls(qint64 objectId, qint64 parentId,
                                                       QString parentTableName, QString tableName);
    static QCoro::Task<qint64> genFormSave(GenControls controls, qint64 objectId, qint64 parentId,
                                           QString tableName);
    static QCoro::Task<qint64> genFormDelete(qint64 objectId, QString tableName);
    static QCoro::Task<QString> genFormGetTitle(qint64 objectId, qint64 parentId, QString parentTableName,
                                                QString tableName);
    static QCoro::Task<QString> genListGetTitle(qint64 parentId, QString parentTableName, QString tableName);
    // pageSize is accepted for the pages' sake; a definition answers at most one page of 20 itself.
    static QCoro::Task<QList<GenCard>> genListGetCards(GenControls firstControls, int pageSize,
                                                       QString searchText, int offset, qint64 parentId,
                                                       QString parentTableName, QString tableName);
    static QCoro::Task<GenCard> genListGetCard(qint64 objectId, qint64 parentId, QString tableName);
    static QCoro::Task<GenControls> genListFirstControls(QString tableName);
    static QCoro::Task<QString> genGetDropdownDisplay(qint64 objectId, QString tableName);
    static QCoro::Task<QString> genGetSearchCode(qint64 objectId, QString tableName);
    static GenProperty genGetProperty(const QString &tableName);
    static QString genLastError(const QString &tableName);
    // Leaving a form or list is always allowed here: an empty answer means leave now.
    static GenAnswer genFormNavigateBack();
    static GenAnswer genListNavigateBack();
    static GenControls genPreviewGetControls();
};
