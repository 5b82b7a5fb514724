/*
 * Builds a round avatar by stacking a text label over a circular image, with a white disc painted
 * by the widget itself beneath both. Without a network address the disc and the label are what
 * remains.
 */
#include "controls/CircleAvatar.h"

#include "controls/ImageView.h"
#include "look/AppText.h"

#include <QPainter>
#include <QStackedLayout>

CircleAvatar::CircleAvatar(const ControlInputs &inputs, QWidget *parent)
    : QWidget(parent), m_radius(inputs.control->maxLength > 0 ? inputs.control->maxLength : 20) {
    const GenControl &c = *inputs.control;
    setObjectName(QStringLiteral("circleAvatar"));
    // Fixed before the image is made, because size() is handed to it below: a radius of 20 gives a
    // 40 by 40 box.
    setFixedSize(2 * m_radius, 2 * m_radius);
    auto *stack = new QStackedLayout(this);
    stack->setStackingMode(QStackedLayout::StackAll);
    auto *label = new AppText(c.label, TextType::primary);
    label->setObjectName(QStringLiteral("avatarLabel"));
    label->setMaxLines(2);
    label->setTextAlign(GenTextAlign::center);
    if (c.textStyle)
        label->setExplicitStyle(c.textStyle);
    stack->addWidget(label);
    m_image = new ImageView;
    m_image->setCircular(true);
    m_image->setBoxSize(size());
    const QString address = c.value.isValid() ? c.value.toString() : QString();
    if (ImageView::isNetworkSource(address))
        m_image->setSource(address);
    stack->addWidget(m_image);
    // StackAll keeps both widgets visible, so the label must be raised above the image added after
    // it.
    label->raise();
}

void CircleAvatar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(rect()));
}
