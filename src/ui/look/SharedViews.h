#pragma once

#include <QWidget>

// Shows its child turned about its centre by an angle in degrees.
class Rotate : public QWidget {
    Q_OBJECT
public:
    Rotate(double angle, QWidget *child, QWidget *parent = nullptr);
    double angle() const { return m_degrees; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_degrees;
    QWidget *m_child;
};

// An empty vertical space 10 units high.
class Separator : public QWidget {
    Q_OBJECT
public:
    explicit Separator(QWidget *parent = nullptr);
};
