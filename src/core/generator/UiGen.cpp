/*
 * Forwards the pages' operations to the definition found under a table name and keeps no state of
 * its own. The operations that wait share one pattern: hold the definition in a local, start its
 * task, then await that task. Their parameters are taken by value, so the coroutine frame owns
 * them across the wait.
 */
#include "UiGen.h"

#include "GenListForm.h"

QCoro::Task<GenControls> UiGen::genFormGetControls(qint64 objectId, qint64 parentId, QString parentTableName,
                                                   QString tableName) {
    // This local lives in the coroutine frame until the answer is ready. Without it, an
    // unregistered name's default definition could be gone while its task is still running.
    const auto form = GenListForm::get(tableName);
    auto pending = form->genFormGetControls(objectId, parentId, parentTableName);
    // An exception from the definition's task is rethrown here and passes on to whoever awaits
    // this operation.
    co_return co_await pending;
}

QCoro::Task<qint64> UiGen::genFormSave(GenControls controls, qint64 objectId, qint64 parentId,
                                       QString tableName) {
    const auto form = GenListForm::get(tableName);
    // The definition's answer is returned unchanged, without any check of the controls here.
    auto pending = form->genFormSave(controls, objectId, parentId);
    co_return co_await pending;
}

QCoro::Task<qint64> UiGen::genFormDelete(qint64 objectId, QString tableName) {
    const auto form = GenListForm::get(tableName);
    auto pending = form->genFormDelete(objectId);
    co_return co_await pending;
}

QCoro::Task<QString> UiGen::genFormGetTitle(qint64 objectId, qint64 parentId, QString parentTableName,
                                            QString tableName) {
    const auto form = GenListForm::get(tableName);
    auto pending = form->genFormGetTitle(objectId, parentId, parentTableName);
    co_return co_await pending;
}

QCoro::Task<QString> UiGen::genListGetTitle(qint64 parentId, QString parentTableName, QString tableName) {
    const auto form = GenListForm::get(tableName);
    auto pending = form->genListGetTitle(parentId, parentTableName);
    co_return co_await pending;
}

QCoro::Task<QList<GenCard>> UiGen::genListGetCards(GenControls firstControls, int pageSize,
                                                   QString searchText, int offset, qint64 parentId,
                                                   QString parentTableName, QString tableName) {
    // A page that asks for 50 still gets at most 20 cards, so it must go by the number received,
    // not by the size it asked for.
    Q_UNUSED(pageSize)
    const auto form = GenListForm::get(tableName);
    auto pending = form->genListGetCards(firstControls, searchText, offset, parentId, parentTableName);
    co_return co_await pending;
}

QCoro::Task<GenCard> UiGen::genListGetCard(qint64 objectId, qint64 parentId, QString tableName) {
    const auto form = GenListForm::get(tableName);
    auto pending = form->genListGetCard(objectId, parentId);
    co_return co_await pending;
}

QCoro::Task<GenControls> UiGen::genListFirstControls(QString tableName) {
    const auto form = GenListForm::get(tableName);
    auto pending = form->genListFirstControls();
    co_return co_await pending;
}

QCoro::Task<QString> UiGen::genGetDropdownDisplay(qint64 objectId, QString tableName) {
    const auto form = GenListForm::get(tableName);
    auto pending = form->genGetDropdownDisplay(objectId);
    co_return co_await pending;
}

QCoro::Task<QString> UiGen::genGetSearchCode(qint64 objectId, QString tableName) {
    const auto form = GenListForm::get(tableName);
    auto pending = form->genGetSearchCode(objectId);
    co_return co_await pending;
}

GenProperty UiGen::genGetProperty(const QString &tableName) {
    // Nothing is awaited and the result is a value, so the definition need not be held beyond this
    // statement.
    return GenListForm::get(tableName)->genGetProperty();
}

QString UiGen::genLastError(const QString &tableName) {
    // Reads the field as it is at this moment; nothing here clears it or ties it to a particular
    // operation.
    return GenListForm::get(tableName)->lastError;
}

GenAnswer UiGen::genFormNavigateBack() {
    return {};
}

GenAnswer UiGen::genListNavigateBack() {
    return {};
}

// Answers an empty list in every case, as it takes no table name and asks no definition.
GenControls UiGen::genPreviewGetControls() {
    return {};
}
