#pragma once

#include <QWidget>

// A titled separator: a thin blue line across, with the title in white on a blue tag near its
// start; without a title only the line.
class SeparatorLine : public QWidget {
    Q_OBJECT
public:
    explicit SeparatorLine(const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    // Where the tag is drawn; empty without a title.
    QRect tagRect() const;
    QString shownTitle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QFont m_font;
};
