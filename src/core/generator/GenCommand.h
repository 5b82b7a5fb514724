#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

struct GenControl;
using GenControlPtr = std::shared_ptr<GenControl>;

// What a command asks of a page.
enum class GenCommandKind {
    // What a screen's action may answer.
    updateControls,      // form: rebuild with the current controls
    refresh,             // form: rebuild; list: reload from the first page
    refreshList,         // list: reload from the first page
    refreshAll,          // list: a new list view
    refreshPage,         // list: a new list view and title
    updateSingleGenCard, // card: as if it were tapped
    goBackRefresh,       // form: close, the page below reloads
    closeForm,           // form or list: close, after the leave check
    focus,               // form: the field takes the focus at the next layout
    // What a screen's answer to "may the form be left?" may carry.
    confirm, // ask first; OK leaves
    deny,    // stay, say nothing
    // Reported by the views to the page that holds them; a screen's answer never carries these.
    refreshGenCards, // a form opened from a card was saved: reload
    dropdown,        // a filter's dropdown changed
    goBack,          // a record deleted in a list's preview
    recordSaved,     // the form's record was saved under this id: the form now edits it
};

// One command with its argument (the field of `focus`).
struct GenCommand {
    GenCommandKind kind = GenCommandKind::refresh;
    QString fieldName;

    // Implicit, so that a list of commands reads as a list of kinds.
    GenCommand(GenCommandKind commandKind, QString field = {})
        : kind(commandKind), fieldName(std::move(field)) {}
    static GenCommand focus(QString fieldName) { return {GenCommandKind::focus, std::move(fieldName)}; }

    // The name the page protocol gives it ("UPDATE_CONTROLS", "FOCUS=email"); "" for a record id
    // reported alone.
    QString name() const;
    // The command of that name that an answer may carry; none for any other name.
    static std::optional<GenCommand> fromName(const QString &name);
    // Whether a page acts on it when a screen's action answers it.
    bool isAnswerable() const;

    friend bool operator==(const GenCommand &, const GenCommand &) = default;
};

// Receives the commands that reach a page: the id the command concerns (-1 for none), the command
// and the control that sent it (null when none).
using GenOnCommand = std::function<void(qint64 id, const GenCommand &command, const GenControlPtr &control)>;
