#pragma once

#include "GenCommand.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class UiHost;
using ScreenContext = std::shared_ptr<UiHost>;

// What a screen's action answers: a message for the user and the commands for the page, in
// order. The message is shown as it stands and never read for commands, so text of the cloud, of
// a record or typed by the user goes into it as it is.
struct GenAnswer {
    QString message;
    QList<GenCommand> commands;

    // A message alone, shown as it stands.
    static GenAnswer say(QString text) { return {std::move(text), {}}; }
    // One command, no message.
    static GenAnswer of(GenCommand command) { return {QString(), {std::move(command)}}; }
    bool isEmpty() const { return message.isEmpty() && commands.isEmpty(); }
    bool has(GenCommandKind kind) const;

    // Reads an answer written in the protocol's text ("Saved{CMD:REFRESH}"): each "{CMD:" name "}"
    // token becomes a command and leaves the message. A name that is no command and a token
    // without its "}" are logged and never acted on; the scan stops at the unclosed one, which
    // stays in the message. The one reader of that text (plug-ins answer in it).
    static GenAnswer read(QString text);

    // Hands the commands a page acts on to onCommand, in order, with what each concerns: REFRESH
    // the record `objectId` and the control that answered, the list and card commands that
    // control, the others nothing (id -1, no control).
    void deliver(const GenOnCommand &onCommand, const GenControlPtr &control, qint64 objectId = -1) const;

    // Acts on the answer to whether a form may be left: DENY shows nothing and answers "DENY";
    // CONFIRM asks the message as a question (OK runs onConfirmed) and answers "CONFIRM" at once;
    // otherwise a non-empty message is shown and answered.
    QString manageGoBack(const ScreenContext &context, std::function<void()> onConfirmed) const;

    friend bool operator==(const GenAnswer &, const GenAnswer &) = default;
};
