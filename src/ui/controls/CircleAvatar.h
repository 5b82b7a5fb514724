#pragma once

#include "controls/ControlInputs.h"

#include <QWidget>

class ImageView;

// A white circle of radius maxLength (20 when 0) with the image of the address in value behind
// the label.
class CircleAvatar : public QWidget {
    Q_OBJECT
public:
    explicit CircleAvatar(const ControlInputs &inputs, QWidget *parent = nullptr);
    int radius() const { return m_radius; }
    ImageView *background() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_radius;
    ImageView *m_image;
};
