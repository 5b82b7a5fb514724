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
    // Room left around the box for its shadow; as wide as the search field's outer margin, so
    // that the box and the field above it line up.
    static constexpr int kShadowRoom = 10;

protected:
    void paintEvent(QPaintEvent *event) override;
};
