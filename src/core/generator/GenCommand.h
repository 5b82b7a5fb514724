#pragma once

#include "GenControl.h"

#include <QString>
#include <functional>

// Receives the commands that a validate answer carries: the id to act on (-1 when the command
// concerns no record), the command ("" when a record id alone is reported) and the control that
// sent it (null when none).
using GenOnCommand = std::function<void(qint64 id, const QString &command, const GenControlPtr &control)>;

// What a navigate-back answer asks for, once its command tokens are removed.
struct GenGoBackScan {
    bool deny = false;
    bool confirm = false;
    QString message;
};

// The command protocol between definitions and pages: "{CMD:" name "}" tokens embedded in the text
// a validate callback answers.
class GenCommand {
public:
    static constexpr QLatin1String prefix{"{CMD:"};
    static constexpr QLatin1String suffix{"}"};
    static constexpr QLatin1String focusSeparator{"="};

    static constexpr QLatin1String updateControls{"UPDATE_CONTROLS"};
    static constexpr QLatin1String refresh{"REFRESH"};
    static constexpr QLatin1String refreshList{"REFRESH_LIST"};
    static constexpr QLatin1String refreshAll{"REFRESH_ALL"};
    static constexpr QLatin1String refreshGenCards{"REFRESH_GEN_CARDS"};
    static constexpr QLatin1String refreshPage{"REFRESH_PAGE"};
    static constexpr QLatin1String updateSingleGenCard{"UPDATE_SINGLE_GEN_CARD"};
    static constexpr QLatin1String goBackRefresh{"GO_BACK_REFRESH"};
    static constexpr QLatin1String closeForm{"CLOSE_FORM"};
    static constexpr QLatin1String focus{"FOCUS"};
    static constexpr QLatin1String save{"SAVE"};
    static constexpr QLatin1String dropdown{"dropdown"};
    static constexpr QLatin1String goBack{"go_back"};
    static constexpr QLatin1String confirm{"CONFIRM"};
    static constexpr QLatin1String deny{"DENY"};

    // The token text for a command, e.g. token("REFRESH") == "{CMD:REFRESH}".
    static QString token(const QString &command);
    // The token asking the page to focus a field at its next layout.
    static QString focusToken(const QString &fieldName);

    // Runs every embedded command in text order and answers the message that remains.
    static QString parseValidateText(QString text, const GenOnCommand &onCommand,
                                     const GenControlPtr &control, qint64 objectId = -1);
    static void processCommand(const QString &command, const GenOnCommand &onCommand,
                               const GenControlPtr &control, qint64 id);

    // Reads a navigate-back answer: "DENY" and "CONFIRM" tokens are noted, others dropped.
    static GenGoBackScan scanGoBack(const QString &text);
    // Acts on a navigate-back answer: "DENY" shows nothing; "CONFIRM" asks the question (OK runs
    // onConfirmed) and answers at once; otherwise a non-empty message is shown and answered.
    static QString manageGoBack(const ScreenContext &context, const QString &text,
                                std::function<void()> onConfirmed);

    // The form is dirty when a control other than a button holds a value other than its initial one.
    static bool hasChanges(const GenControls &controls);

private:
    // Removes the tokens from text, handing each command to visit in order.
    static QString scanTokens(QString text, const std::function<void(const QString &)> &visit);
};
