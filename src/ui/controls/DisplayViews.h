#pragma once

#include "controls/ControlInputs.h"

class QWidget;

// The factories of the display controls for the view table: a text, a titled separator, a
// clickable icon, an image, the fixed asset image, a circular avatar, a progress bar, the PDF
// place (nothing), the timer and the sheet viewer.
QWidget *textControlView(const ControlInputs &inputs);
QWidget *separatorView(const ControlInputs &inputs);
QWidget *iconView(const ControlInputs &inputs);
QWidget *imageView(const ControlInputs &inputs);
QWidget *assetImageView(const ControlInputs &inputs);
QWidget *circleAvatarView(const ControlInputs &inputs);
QWidget *progressBarView(const ControlInputs &inputs);
QWidget *pdfView(const ControlInputs &inputs);
QWidget *timerView(const ControlInputs &inputs);
QWidget *sheetViewerView(const ControlInputs &inputs);
