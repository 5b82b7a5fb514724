/*
 * Routes requests about generated forms and lists to the screen definition that GenListForm::get
 * finds for a table name. Most calls are coroutines that await the definition's method of the same
 * name and pass its result on unchanged. The class keeps no state between calls: each routed call
 * does its own lookup, so a caller needs nothing but the table name and the record ids.
 */
#include "UiGen.h"

#include "GenListForm.h"

// The parameters are taken by value because a coroutine can outlive the statement that called it,
// and references to the caller's strings could dangle after a wait. tableName picks the
// definition, while parentTableName is just handed to it.
QCoro::Task<GenControls> UiGen::genFormGetControls(qint64 objectId, qint64 parentId, QString parentTableName,
                                                   QString tableName) {
    // Kept in a local so that it stays in the coroutine frame until the awaited call has ended.
    const auto form = GenListForm::get(tableName);
    co_return co_await form->genFormGetControls(objectId, parentId, parentTableName);
}

QCoro::Task<qint64> UiGen::genFormSave(GenControls controls, qint64 objectId, qint64 parentId,
                                       QString tableName) {
    const auto form = GenListForm::get(tableName);
    co_return co_await form->genFormSave(controls, objectId, parentId);
}

QCoro::Task<qint64> UiGen::genFormDelete(qint64 objectId, QString tableName) {
    const auto form = GenListForm::get(tableName);
    co_return co_await form->genFormDelete(objectId);
}

QCoro::Task<QString> UiGen::genFormGetTitle(qint64 objectId, qint64 parentId, QString parentTableName,
                                            QString tableName) {
    const auto form = GenListForm::get(tableName);
    co_return co_await form->genFormGetTitle(objectId, parentId, parentTableName);
}

QCoro::Task<QString> UiGen::genListGetTitle(qint64 parentId, QString parentTableName, QString tableName) {
    const auto form = GenListForm::get(tableName);
    co_return co_await form->genListGetTitle(parentId, parentTableName);
}

QCoro::Task<QList<GenCard>> UiGen::genListGetCards(GenControls firstControls, int pageSize,
                                                   QString searchText, int offset, qint64 parentId,
                                                   QString parentTableName, QString tableName) {
    Q_UNUSED(pageSize)
    const auto form = GenListForm::get(tableName);
    co_return co_await form->genListGetCards(firstControls, searchText, offset, parentId, parentTableName);
}

QCoro::Task<GenCard> UiGen::genListGetCard(qint64 objectId, qint64 parentId, QString tableName) {
    const auto form = GenListForm::get(tableName);
    co_return co_await form->genListGetCard(objectId, parentId);
}

QCoro::Task<GenControls> UiGen::genListFirstControls(QString tableName) {
    const auto form = GenListForm::get(tableName);
    co_return co_await form->genListFirstControls();
}

QCoro::Task<QString> UiGen::genGetDropdownDisplay(qint64 objectId, QString tableName) {
    const auto form = GenListForm::get(tableName);
    co_return co_await form->genGetDropdownDisplay(objectId);
}

QCoro::Task<QString> UiGen::genGetSearchCode(qint64 objectId, QString tableName) {
    const auto form = GenListForm::get(tableName);
    co_return co_await form->genGetSearchCode(objectId);
}

// Answers at once, without a coroutine, so the name can be a reference: it is not needed after the
// return.
GenProperty UiGen::genGetProperty(const QString &tableName) {
    return GenListForm::get(tableName)->genGetProperty();
}

// Does its own lookup, so an error left by an earlier call shows up here when GenListForm::get
// returns the object that recorded it.
QString UiGen::genLastError(const QString &tableName) {
    return GenListForm::get(tableName)->lastError;
}

// Needs no table name: the answer is the same null string for every screen.
QString UiGen::genFormNavigateBack() {
    return QString();
}

QString UiGen::genListNavigateBack() {
    return QString();
}

GenControls UiGen::genPreviewGetControls() {
    return {};
}
