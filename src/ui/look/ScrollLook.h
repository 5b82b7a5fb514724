#pragma once

class QScrollArea;
class QWidget;

// A scroll area that shows the page behind it, with flat scroll bars.
namespace ScrollLook {
// The viewport paints nothing; the scroll bars get the flat look of a style-sheet background.
void makeTransparent(QScrollArea *scroll);
// Puts `content` in the scroll area without the background fill that QScrollArea gives it.
void setTransparentWidget(QScrollArea *scroll, QWidget *content);
} // namespace ScrollLook
