/*
 * Passes each call of the pages straight to the static UiGen function of the same name and returns
 * its result unchanged. Database-style operations on forms and lists come back as the UiGen task
 * itself, so awaiting it here or there is the same, and a failure inside it reaches whoever
 * awaits. The last five functions return plain values at once.
 */
#include "GenControllerImpl.h"

// These forward without being coroutines themselves: UiGen's coroutines copy the arguments.

QCoro::Task<GenControls> GenControllerImpl::genFormGetControls(qint64 objectId, qint64 parentId,
                                                               const QString &parentTableName,
                                                               const QString &tableName) const {
    // Two ids and then two names stand side by side with the same types, so swapping a pair would
    // still compile; keep the order of UiGen's declaration.
    return UiGen::genFormGetControls(objectId, parentId, parentTableName, tableName);
}

QCoro::Task<qint64> GenControllerImpl::genFormSave(const GenControls &controls, qint64 objectId,
                                                   qint64 parentId, const QString &tableName) const {
    // The controls come first here, and the task's number is handed on without being interpreted.
    return UiGen::genFormSave(controls, objectId, parentId, tableName);
}

QCoro::Task<qint64> GenControllerImpl::genFormDelete(qint64 objectId, const QString &tableName) const {
    return UiGen::genFormDelete(objectId, tableName);
}

QCoro::Task<QString> GenControllerImpl::genFormGetTitle(qint64 objectId, qint64 parentId,
                                                        const QString &parentTableName,
                                                        const QString &tableName) const {
    // Takes the same four arguments in the same order as genFormGetControls.
    return UiGen::genFormGetTitle(objectId, parentId, parentTableName, tableName);
}

QCoro::Task<QString> GenControllerImpl::genListGetTitle(qint64 parentId, const QString &parentTableName,
                                                        const QString &tableName) const {
    return UiGen::genListGetTitle(parentId, parentTableName, tableName);
}

QCoro::Task<QList<GenCard>> GenControllerImpl::genListGetCards(const GenControls &firstControls, int pageSize,
                                                               const QString &searchText, int offset,
                                                               qint64 parentId,
                                                               const QString &parentTableName,
                                                               const QString &tableName) const {
    // Page size and offset are both int with the search text between them; neither is checked or
    // adjusted here.
    return UiGen::genListGetCards(firstControls, pageSize, searchText, offset, parentId, parentTableName,
                                  tableName);
}

QCoro::Task<GenCard> GenControllerImpl::genListGetCard(qint64 objectId, qint64 parentId,
                                                       const QString &tableName) const {
    // Takes the parent's id but, unlike the whole list, no parent table name.
    return UiGen::genListGetCard(objectId, parentId, tableName);
}

QCoro::Task<GenControls> GenControllerImpl::genListFirstControls(const QString &tableName) const {
    return UiGen::genListFirstControls(tableName);
}

QCoro::Task<QString> GenControllerImpl::genGetDropdownDisplay(qint64 objectId,
                                                              const QString &tableName) const {
    return UiGen::genGetDropdownDisplay(objectId, tableName);
}

QCoro::Task<QString> GenControllerImpl::genGetSearchCode(qint64 objectId, const QString &tableName) const {
    return UiGen::genGetSearchCode(objectId, tableName);
}

GenProperty GenControllerImpl::genGetProperty(const QString &tableName) const {
    // Not a task: the caller has the value when the call returns.
    return UiGen::genGetProperty(tableName);
}

QString GenControllerImpl::genLastError(const QString &tableName) const {
    // Asked by table name alone, with no record id.
    return UiGen::genLastError(tableName);
}

QString GenControllerImpl::genFormNavigateBack() const {
    return UiGen::genFormNavigateBack();
}

QString GenControllerImpl::genListNavigateBack() const {
    return UiGen::genListNavigateBack();
}

GenControls GenControllerImpl::genPreviewGetControls() const {
    return UiGen::genPreviewGetControls();
}
