/*
 * Holds the registry of screen definitions and the answers a definition gives for whatever it does
 * not override. A page looks its screen up by name and always gets an object, if need be a plain
 * GenListForm. Missing form, save, delete and card operations answer with a message naming screen
 * and operation, while optional features such as counting or export answer with nothing. Among
 * these defaults only genGetSearchCode waits on another method.
 */
#include "GenListForm.h"

#include <QHash>

namespace {
// Created on first use, so registering works even during static initialization. There is no lock.
QHash<QString, GenListFormPtr> &registry() {
    static QHash<QString, GenListFormPtr> forms;
    return forms;
}
} // namespace

GenListForm::GenListForm(QString formName) : name(std::move(formName)) {}

void GenListForm::registerForm(std::shared_ptr<GenListForm> definition) {
    if (!definition)
        return;
    // The entry is filed under the name held at this moment; changing the definition's public name
    // later does not move it.
    const QString key = definition->name;
    registry()[key] = std::move(definition);
}

std::shared_ptr<GenListForm> GenListForm::get(const QString &formName) {
    const auto found = registry().constFind(formName);
    if (found != registry().constEnd())
        return found.value();
    // Never null, but two misses for one name give two separate objects.
    return std::make_shared<GenListForm>(formName);
}

void GenListForm::clearRegisteredAll() {
    // Drops only the registry's references; a page that holds its definition keeps it alive.
    registry() = {};
}

QStringList GenListForm::exportableNames() {
    QStringList names;
    for (auto it = registry().cbegin(); it != registry().cend(); ++it)
        if (!it.value()->genListExportColumns().isEmpty())
            names.append(it.key());
    // QHash iterates in no dependable order, so the sort is what makes the result stable. It is
    // case-sensitive: "Zoo" comes before "apple".
    names.sort();
    return names;
}

// For a screen named orders, genFormSave gives "orders.genFormSave not implemented".
QString GenListForm::notImplemented(const QString &operation) const {
    return name + QLatin1Char('.') + operation + QStringLiteral(" not implemented");
}

QCoro::Task<GenControls> GenListForm::genFormGetControls(qint64, qint64, QString) {
    co_return getErrorControls(notImplemented(QStringLiteral("genFormGetControls")));
}

QCoro::Task<GenResult> GenListForm::genFormSave(GenControls, qint64, qint64) {
    co_return GenResult::failed(notImplemented(QStringLiteral("genFormSave")));
}

QCoro::Task<GenResult> GenListForm::genFormDelete(qint64) {
    co_return GenResult::failed(notImplemented(QStringLiteral("genFormDelete")));
}

// A copy: g++ 12 moves a member named in co_return, which left the screen without its name after
// its first title.
QCoro::Task<QString> GenListForm::genFormGetTitle(qint64, qint64, QString) {
    co_return QString(name);
}

QCoro::Task<QString> GenListForm::genListGetTitle(qint64, QString) {
    co_return QString(name);
}

QCoro::Task<QList<GenCard>> GenListForm::genListGetCards(GenControls, QString, std::optional<GenListCursor>,
                                                         qint64, QString) {
    co_return getErrorCards(notImplemented(QStringLiteral("genListGetCards")));
}

QCoro::Task<GenCard> GenListForm::genListGetCard(qint64, qint64) {
    co_return getErrorCard(notImplemented(QStringLiteral("genListGetCard")));
}

QCoro::Task<GenControls> GenListForm::genListFirstControls() {
    co_return GenControls{};
}

QCoro::Task<std::optional<GenListCount>> GenListForm::genListCount(GenControls, QString, qint64, QString) {
    // No count at all, which differs from a count of zero records.
    co_return std::nullopt;
}

std::unique_ptr<GenListExport> GenListForm::genListExport(const GenControls &, const QString &,
                                                          const QStringList &, qint64, const QString &) {
    return nullptr;
}

QCoro::Task<QString> GenListForm::genGetDropdownDisplay(qint64) {
    co_return notImplemented(QStringLiteral("genGetDropdownDisplay"));
}

// The code is what precedes the first " - " of the display text: "A12 - Bolt - M6" gives "A12".
// Without a separator the whole text is the code; with one at the very start the code is empty.
QCoro::Task<QString> GenListForm::genGetSearchCode(qint64 objectId) {
    auto displaying = genGetDropdownDisplay(objectId);
    const QString display = co_await displaying;
    // The default answer is recognized by its text and replaced, so that the message names the
    // method that was asked.
    if (display == notImplemented(QStringLiteral("genGetDropdownDisplay")))
        co_return notImplemented(QStringLiteral("genGetSearchCode"));
    const qsizetype separator = display.indexOf(QStringLiteral(" - "));
    co_return separator < 0 ? display : display.left(separator);
}

GenProperty GenListForm::genGetProperty() const {
    // Filled by position: the four flags are all bool, so two swapped ones would still compile.
    return GenProperty{hasSearch, canAdd, canDelete, canSave, maxWidth, backgroundColors};
}

GenControls GenListForm::getErrorControls(const QString &message) {
    GenTextStyle red;
    red.color = kColorRed;
    return {GenControl::text(message, {.textStyle = red})};
}

GenCard GenListForm::getErrorCard(const QString &message) {
    return GenCard({GenCardColumn::variableWidth(getErrorControls(message), 100)}, 0);
}

QList<GenCard> GenListForm::getErrorCards(const QString &message) {
    return {getErrorCard(message)};
}
