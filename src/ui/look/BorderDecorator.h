#pragma once

#include "look/CustomRoundedRectangleBorder.h"
#include "look/GradientBox.h"

#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;

// The framed cell of an input control with its label in the top-left corner of the frame. Outside
// a stick a 1-unit frame; inside, the per-side border of the cell's place in the stick.
class BorderDecorator : public QWidget {
    Q_OBJECT
public:
    BorderDecorator(QWidget *child, const Stick &stick, QWidget *parent = nullptr);

    void setHasError(bool error);
    void setLabelText(const QString &text);
    void setSuffixText(const QString &text);
    void setTapHandler(std::function<void()> handler) { m_onTap = std::move(handler); }
    void setDecoratorVisible(bool visible);
    void setFillColor(const QColor &color);

    bool hasError() const { return m_error; }
    QString shownLabel() const;
    const Stick &stick() const { return m_cellStick; }
    QWidget *child() const { return m_childWidget; }
    QColor getTextColor() const;
    ColorPair getColors() const;
    // The border of a cell in a stick, red when in error.
    CustomRoundedRectangleBorder stickyBorder() const;
    QMargins insets() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void refreshLabel();

    QWidget *m_childWidget;
    Stick m_cellStick;
    bool m_error = false;
    QString m_labelText;
    QString m_suffixText;
    bool m_decoratorVisible = true;
    QColor m_fillColor = Qt::white;
    std::function<void()> m_onTap;
    QLabel *m_label;
    QVBoxLayout *m_layout;
};
