#include "GenCommand.h"

#include "UiHost.h"
#include "local/LogService.h"

QString GenCommand::token(const QString &command) {
    return prefix + command + suffix;
}

QString GenCommand::focusToken(const QString &fieldName) {
    return token(focus + focusSeparator + fieldName);
}

QString GenCommand::scanTokens(QString text, const std::function<void(const QString &)> &visit) {
    qsizetype start = text.indexOf(prefix);
    while (start >= 0) {
        const qsizetype end = text.indexOf(suffix, start);
        if (end < 0) {
            qCDebug(lcOrvane).noquote()
                << QStringLiteral("ERROR: missing '}' in '") + text + QLatin1Char('\'');
            break;
        }
        const QString command = text.mid(start + prefix.size(), end - start - prefix.size());
        text.remove(start, end - start + 1);
        visit(command);
        start = text.indexOf(prefix);
    }
    return text;
}

QString GenCommand::parseValidateText(QString text, const GenOnCommand &onCommand,
                                      const GenControlPtr &control, qint64 objectId) {
    return scanTokens(std::move(text),
                      [&](const QString &command) { processCommand(command, onCommand, control, objectId); });
}

void GenCommand::processCommand(const QString &command, const GenOnCommand &onCommand,
                                const GenControlPtr &control, qint64 id) {
    if (!onCommand)
        return;
    if (command == updateControls || command.contains(focus) || command == closeForm) {
        onCommand(-1, command, nullptr);
    } else if (command == refresh) {
        onCommand(id, command, control);
    } else if (command == goBackRefresh || command == refreshList || command == refreshAll ||
               command == refreshPage || command == updateSingleGenCard) {
        onCommand(-1, command, control);
    }
}

GenGoBackScan GenCommand::scanGoBack(const QString &text) {
    GenGoBackScan scan;
    scan.message = scanTokens(text, [&](const QString &command) {
        if (command == deny)
            scan.deny = true;
        else if (command == confirm)
            scan.confirm = true;
    });
    return scan;
}

QString GenCommand::manageGoBack(const ScreenContext &context, const QString &text,
                                 std::function<void()> onConfirmed) {
    const GenGoBackScan scan = scanGoBack(text);
    if (scan.deny)
        return deny;
    if (scan.confirm) {
        if (context && context->isShown())
            context->showQuestion(scan.message, std::move(onConfirmed));
        return confirm;
    }
    if (scan.message.isEmpty())
        return QString();
    if (context && context->isShown())
        context->showMessage(scan.message);
    return scan.message;
}

bool GenCommand::hasChanges(const GenControls &controls) {
    for (const auto &control : controls) {
        if (control && control->type != GenControlType::button && control->value != control->initialValue)
            return true;
    }
    return false;
}
