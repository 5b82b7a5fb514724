#pragma once

#include <QWidget>

// Shows its child turned about its centre by an angle in degrees.
class Rotate : public QWidget {
    Q_OBJECT
public:
    Rotate(double angle, QWidget *child, QWidget *parent = nullptr);
    double angle() const { return degrees; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double degrees;
    QWidget *child;
};

// An empty vertical space 10 units high.
class Separator : public QWidget {
    Q_OBJECT
public:
    explicit Separator(QWidget *parent = nullptr);
};
