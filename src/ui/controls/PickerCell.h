#pragma once

#include "look/AccessibleControl.h"
#include <QFont>
#include <QMargins>
#include <QWidget>

// The inside of a framed cell that is not typed into: a one-line text cut off with an ellipsis,
// optionally the drop-down arrow, a key or a click opens what the cell picks with.
class PickerCell : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    PickerCell(const QFont &font, Qt::Alignment align, QMargins padding, bool withArrow,
               QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    // The text as drawn at the present width.
    QString shownText() const;
    void setEnabledForUser(bool enabled);
    void setTextColor(const QColor &color);
    // Escape opens too (the date picker), besides Space and Enter.
    void setEscapeOpens(bool opens) { m_escapeOpens = opens; }

    QSize sizeHint() const override;

    // Named after the field's label, which its owner sets as the accessible name; the text is its value.
    QAccessible::Role accessibleRole() const override { return QAccessible::ComboBox; }
    QString accessibleText() const override { return accessibleName(); }
    QString accessibleValue() const override { return m_text; }
    void accessiblePress() override {
        if (m_enabled)
            emit activated();
    }

signals:
    void activated();
    void focusChanged(bool focused);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QRectF textBox() const;

    QString m_text;
    QFont m_font;
    Qt::Alignment m_align;
    QMargins m_padding;
    QColor m_color = Qt::black;
    bool m_withArrow;
    bool m_enabled = true;
    bool m_escapeOpens = false;
};
