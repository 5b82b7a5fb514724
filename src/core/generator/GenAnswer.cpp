/*
 * Turns the protocol's text into a message with commands, and acts on such an answer. read() takes
 * the tokens out of the text and has GenCommand::fromName decide which names count. The commands
 * then go either to a page's callback through deliver(), or to manageGoBack(), which looks only
 * for deny and confirm before it turns to the message.
 */
#include "GenAnswer.h"

#include "UiHost.h"
#include "local/LogService.h"

namespace {
constexpr QLatin1String kPrefix{"{CMD:"};
constexpr QLatin1Char kSuffix{'}'};
} // namespace

bool GenAnswer::has(GenCommandKind kind) const {
    return std::any_of(commands.begin(), commands.end(),
                       [kind](const GenCommand &command) { return command.kind == kind; });
}

GenAnswer GenAnswer::read(QString text) {
    GenAnswer answer;
    qsizetype start = text.indexOf(kPrefix);
    while (start >= 0) {
        const qsizetype end = text.indexOf(kSuffix, start);
        if (end < 0) {
            qCDebug(lcOrvane).noquote()
                << QStringLiteral("ERROR: missing '}' in '") + text + QLatin1Char('\'');
            break;
        }
        // In "Saved{CMD:REFRESH}" start is 5 and end is 17, so the name is the 7 characters from
        // index 10. Removing 13 characters from index 5 leaves "Saved".
        const QString name = text.mid(start + kPrefix.size(), end - start - kPrefix.size());
        text.remove(start, end - start + 1);
        if (const std::optional<GenCommand> command = GenCommand::fromName(name))
            answer.commands.append(*command);
        else
            qCDebug(lcOrvane).noquote()
                << QStringLiteral("ERROR: unknown command '") + name + QLatin1Char('\'');
        start = text.indexOf(kPrefix);
    }
    answer.message = text;
    return answer;
}

void GenAnswer::deliver(const GenOnCommand &onCommand, const GenControlPtr &control, qint64 objectId) const {
    if (!onCommand)
        return;
    // The kinds handled here are those GenCommand::isAnswerable() accepts; a new answerable kind
    // needs a case in both.
    for (const GenCommand &command : commands) {
        switch (command.kind) {
        case GenCommandKind::updateControls:
        case GenCommandKind::focus:
        case GenCommandKind::closeForm:
            onCommand(-1, command, nullptr);
            break;
        case GenCommandKind::refresh:
            onCommand(objectId, command, control);
            break;
        case GenCommandKind::goBackRefresh:
        case GenCommandKind::refreshList:
        case GenCommandKind::refreshAll:
        case GenCommandKind::refreshPage:
        case GenCommandKind::updateSingleGenCard:
            onCommand(-1, command, control);
            break;
        default:
            // Not for a page to take from an answer.
            break;
        }
    }
}

QString GenAnswer::manageGoBack(const ScreenContext &context, std::function<void()> onConfirmed) const {
    // Tested first, so deny wins when an answer carries confirm as well.
    if (has(GenCommandKind::deny))
        return QStringLiteral("DENY");
    if (has(GenCommandKind::confirm)) {
        // Without a shown screen no question is asked and onConfirmed is not run, yet the caller
        // still gets "CONFIRM".
        if (context && context->isShown())
            context->showQuestion(message, std::move(onConfirmed));
        return QStringLiteral("CONFIRM");
    }
    if (message.isEmpty())
        return QString();
    if (context && context->isShown())
        context->showMessage(message);
    return message;
}
