#pragma once

#include <QWidget>

// The card-like frame around a list of cards: a white box with radius 8 and a soft shadow below,
// its child 10 units below the top edge.
class DropShadow : public QWidget {
    Q_OBJECT
public:
    explicit DropShadow(QWidget *child, QWidget *parent = nullptr);

    static constexpr double kRadius = 8;
    static constexpr int kTopInset = 10;
    // Room left around the box for its shadow.
    static constexpr int kShadowRoom = 8;

protected:
    void paintEvent(QPaintEvent *event) override;
};
