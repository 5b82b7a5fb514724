/*
 * Translates commands to and from their names in the page protocol. Both directions share one
 * table, with focus handled apart because its name carries a field. Reading is stricter than
 * writing: fromName() refuses names that an answer may not carry, using isAnswerable() for the
 * decision.
 */
#include "GenCommand.h"

#include <array>
#include <utility>

namespace {
using K = GenCommandKind;
constexpr QLatin1String kFocus{"FOCUS"};
constexpr QLatin1Char kFocusSeparator{'='};

// The size must match the entries: one too many does not compile, but one too few does and leaves
// a default pair at the end.
constexpr std::array<std::pair<K, QLatin1String>, 15> kNames{{
    {K::updateControls, QLatin1String("UPDATE_CONTROLS")},
    {K::refresh, QLatin1String("REFRESH")},
    {K::refreshList, QLatin1String("REFRESH_LIST")},
    {K::refreshAll, QLatin1String("REFRESH_ALL")},
    {K::refreshPage, QLatin1String("REFRESH_PAGE")},
    {K::updateSingleGenCard, QLatin1String("UPDATE_SINGLE_GEN_CARD")},
    {K::goBackRefresh, QLatin1String("GO_BACK_REFRESH")},
    {K::closeForm, QLatin1String("CLOSE_FORM")},
    {K::focus, kFocus},
    {K::confirm, QLatin1String("CONFIRM")},
    {K::deny, QLatin1String("DENY")},
    {K::refreshGenCards, QLatin1String("REFRESH_GEN_CARDS")},
    {K::dropdown, QLatin1String("dropdown")},
    {K::goBack, QLatin1String("go_back")},
    {K::recordSaved, QLatin1String("")},
}};
} // namespace

QString GenCommand::name() const {
    if (kind == K::focus)
        return kFocus + kFocusSeparator + fieldName;
    for (const auto &[k, text] : kNames)
        if (k == kind)
            return text;
    return {};
}

std::optional<GenCommand> GenCommand::fromName(const QString &name) {
    if (name == kFocus)
        return focus(QString());
    // "FOCUS=email" is cut after 5 + 1 characters, which leaves "email" as the field.
    if (name.startsWith(kFocus + kFocusSeparator))
        return focus(name.mid(kFocus.size() + 1));
    for (const auto &[kind, text] : kNames) {
        const GenCommand command(kind);
        // Confirm and deny are let through although no page acts on them, since manageGoBack()
        // reads them. Names the views report, such as "dropdown", are refused.
        if (name == text && (command.isAnswerable() || kind == K::confirm || kind == K::deny))
            return command;
    }
    return std::nullopt;
}

bool GenCommand::isAnswerable() const {
    switch (kind) {
    case K::updateControls:
    case K::refresh:
    case K::refreshList:
    case K::refreshAll:
    case K::refreshPage:
    case K::updateSingleGenCard:
    case K::goBackRefresh:
    case K::closeForm:
    case K::focus:
        return true;
    case K::confirm:
    case K::deny:
    case K::refreshGenCards:
    case K::dropdown:
    case K::goBack:
    case K::recordSaved:
        return false;
    }
    return false;
}
