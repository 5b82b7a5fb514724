/*
 * Gives the pages one object through which to reach the form and list operations of UiGen. It has
 * no data members, which is why every method can be const and copies are interchangeable; whatever
 * must last between two calls has to live elsewhere.
 */
#pragma once

#include "UiGen.h"

// The controller the pages hold. Stateless: any number may exist; each operation forwards to UiGen.
class GenControllerImpl {
public:
    // The methods returning a QCoro::Task give their value only once awaited; a page must co_await
    // them to get the result or the failure.
    QCoro::Task<GenControls> genFormGetControls(qint64 objectId, qint64 parentId,
                                                const QString &parentTableName,
                                                const QString &tableName) const;
    QCoro::Task<qint64> genFormSave(const GenControls &controls, qint64 objectId, qint64 parentId,
                                    const QString &tableName) const;
    QCoro::Task<qint64> genFormDelete(qint64 objectId, const QString &tableName) const;
    QCoro::Task<QString> genFormGetTitle(qint64 objectId, qint64 parentId, const QString &parentTableName,
                                         const QString &tableName) const;
    QCoro::Task<QString> genListGetTitle(qint64 parentId, const QString &parentTableName,
                                         const QString &tableName) const;
    // The offset and page size come from the caller on each call, as this object remembers no
    // position in the list.
    QCoro::Task<QList<GenCard>> genListGetCards(const GenControls &firstControls, int pageSize,
                                                const QString &searchText, int offset, qint64 parentId,
                                                const QString &parentTableName,
                                                const QString &tableName) const;
    QCoro::Task<GenCard> genListGetCard(qint64 objectId, qint64 parentId, const QString &tableName) const;
    QCoro::Task<GenControls> genListFirstControls(const QString &tableName) const;
    QCoro::Task<QString> genGetDropdownDisplay(qint64 objectId, const QString &tableName) const;
    QCoro::Task<QString> genGetSearchCode(qint64 objectId, const QString &tableName) const;
    // From here on the methods return directly and can be called from code that is not a
    // coroutine.
    GenProperty genGetProperty(const QString &tableName) const;
    QString genLastError(const QString &tableName) const;
    QString genFormNavigateBack() const;
    QString genListNavigateBack() const;
    GenControls genPreviewGetControls() const;
};
