#include "controls/DisplayViews.h"

#include "controls/CircleAvatar.h"
#include "controls/IconControl.h"
#include "controls/ImageControl.h"
#include "controls/ProgressBarControl.h"
#include "controls/SeparatorLine.h"
#include "controls/SheetViewer.h"
#include "controls/TextControl.h"
#include "controls/TimerControl.h"

#include <QLabel>

QWidget *textControlView(const ControlInputs &inputs) {
    return new TextControl(inputs);
}

QWidget *separatorView(const ControlInputs &inputs) {
    return new SeparatorLine(inputs.control->label);
}

QWidget *iconView(const ControlInputs &inputs) {
    return new IconControl(inputs);
}

QWidget *imageView(const ControlInputs &inputs) {
    return new ImageControl(inputs);
}

QWidget *assetImageView(const ControlInputs &) {
    // Unscaled, from the application's resources.
    auto *image = new QLabel;
    image->setObjectName(QStringLiteral("assetImage"));
    image->setPixmap(QPixmap(QStringLiteral(":/images/png/label_guidelines.png")));
    return image;
}

QWidget *circleAvatarView(const ControlInputs &inputs) {
    return new CircleAvatar(inputs);
}

QWidget *progressBarView(const ControlInputs &inputs) {
    return new ProgressBarControl(inputs);
}

QWidget *pdfView(const ControlInputs &) {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("pdf"));
    box->setFixedSize(0, 0);
    return box;
}

QWidget *timerView(const ControlInputs &inputs) {
    return new TimerControl(inputs);
}

QWidget *sheetViewerView(const ControlInputs &inputs) {
    return new SheetViewer(inputs);
}
