/*
 * Collects the texts visible on each picture and writes them out as tab-separated lines. Saving a
 * picture first walks the widget tree and passes each text to a shared record, which drops blanks
 * and repeats; the record is written to a file on request. Recording starts switched off, so
 * pictures saved before it is turned on leave no texts, and nothing here turns it off again.
 */
#include "ShownTexts.h"

#include "look/AccessibleControl.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QWidget>

namespace {
struct Recorded {
    bool on = false;
    // Pairs of picture and text in the order they were found; the set beside it only answers
    // whether a pair is already there.
    QList<std::pair<QString, QString>> lines;
    QSet<QString> seen;
};

// Built on first use and shared by all functions here for the rest of the process.
Recorded &recorded() {
    static Recorded texts;
    return texts;
}

// The same text counts once per picture, but again on another picture, because the key joins both.
void add(const QString &picture, const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    Recorded &all = recorded();
    if (all.seen.contains(picture + u'\t' + trimmed))
        return;
    all.seen.insert(picture + u'\t' + trimmed);
    all.lines.append({picture, trimmed});
}

// Labels may hold HTML; only the words a reader sees are kept, not the tags.
QString plain(const QString &text) {
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// The checks are not exclusive: a widget adds a text for each kind it matches, and its tooltip and
// accessible name in any case.
void addWidget(const QString &picture, const QWidget &widget) {
    if (const auto *label = qobject_cast<const QLabel *>(&widget))
        add(picture, plain(label->text()));
    if (const auto *button = qobject_cast<const QAbstractButton *>(&widget))
        add(picture, button->text());
    // What a field holds is the record's value or the person's typing, never a text of ours: only
    // the hint it shows while empty is.
    if (const auto *line = qobject_cast<const QLineEdit *>(&widget))
        add(picture, line->placeholderText());
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(&widget))
        add(picture, text->placeholderText());
    if (const auto *text = qobject_cast<const QTextEdit *>(&widget))
        add(picture, text->placeholderText());
    if (const auto *list = qobject_cast<const QComboBox *>(&widget))
        add(picture, list->currentText());
    if (const auto *painted = dynamic_cast<const AccessibleControl *>(&widget)) {
        add(picture, painted->accessibleText());
        add(picture, painted->accessibleValue());
    }
    add(picture, widget.toolTip());
    add(picture, widget.accessibleName());
}
} // namespace

namespace screenshots {

void recordShownTexts() {
    recorded().on = true;
}

void recordShown(const QWidget &top, const QString &file) {
    if (!recorded().on)
        return;
    // The directory is dropped, so pictures with the same file name in different directories share
    // one set of texts.
    const QString picture = QFileInfo(file).fileName();
    addWidget(picture, top);
    add(picture, top.windowTitle());
    // Searches all levels below top. Visibility is judged relative to top, so it does not matter
    // whether top itself is shown, and widgets scrolled out of view count too.
    for (const QWidget *widget : top.findChildren<QWidget *>())
        if (widget->isVisibleTo(&top))
            addWidget(picture, *widget);
}

bool save(QWidget &widget, const QString &file) {
    recordShown(widget, file);
    return widget.grab().save(file);
}

bool writeShownTexts(const QString &file) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    for (const auto &[picture, text] : std::as_const(recorded().lines)) {
        QString line = text;
        // Backslashes are doubled first; the other way round, the backslash of a fresh line-break
        // mark would be doubled as well.
        line.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        out.write((picture + u'\t' + line).toUtf8() + '\n');
    }
    return out.flush();
}

} // namespace screenshots
