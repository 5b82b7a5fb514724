/*
 * Shows the latest line from ImportProgressLine as centred text and hides itself while that line
 * is empty.
 */
#include "shell/ImportProgress.h"

#include "look/AppText.h"
#include "screens/ImportProgressLine.h"

#include <QVBoxLayout>

ImportProgress::ImportProgress(GenColor color, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("importProgress"));
    m_text = new AppText(QString(), TextType::primary);
    m_text->setObjectName(QStringLiteral("importProgressText"));
    m_text->setExplicitStyle(GenTextStyle{color, 14, 400});
    m_text->setTextAlign(GenTextAlign::center);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    column->addWidget(m_text);
    m_line = new ImportProgressLine(this);
    connect(m_line, &ImportProgressLine::changed, this, &ImportProgress::show);
    show(m_line->text()); // a list opened while the import runs shows it at once
}

// Asks whether the widget itself is hidden, not whether the window is on screen, so with a parent
// the text can be read before the window is shown.
QString ImportProgress::text() const {
    return isVisibleTo(parentWidget()) ? m_text->text() : QString();
}

void ImportProgress::show(const QString &line) {
    m_text->setText(line);
    setVisible(!line.isEmpty());
}
