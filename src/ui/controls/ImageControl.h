#pragma once

#include "controls/DisplayControl.h"

class ImageView;

// An image that the user may replace: from an address or a local file, then the file picked in
// this view. A click, Space or Enter picks a new one, unless the control's callback answers
// instead.
class ImageControl : public DisplayControl {
    Q_OBJECT
public:
    explicit ImageControl(ControlInputs inputs, QWidget *parent = nullptr);

    ImageView *view() const { return m_view; }
    QString pickedPath() const { return m_picked; }
    QWidget *focusTarget() const override;
    QCoro::Task<> pickImage();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static QCoro::Task<> runPick(QPointer<ImageControl> self);

    ImageView *m_view;
    QString m_picked;
};
