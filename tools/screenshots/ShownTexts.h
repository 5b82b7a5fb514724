#pragma once

#include <QString>

class QWidget;

// What a person reads on each picture: the texts of the widgets visible in it (labels, buttons, the
// hints of fields, the chosen entry of a list, the names our painted controls give a screen
// reader, tooltips); not what the fields hold, which is the record's or the person's. The test of the
// translations reads them for English words left.
namespace screenshots {

// From now on, every picture saved through save() records its texts.
void recordShownTexts();
// Records the texts shown by top and the widgets visible in it, under the picture's file name.
void recordShown(const QWidget &top, const QString &file);
// Records what widget shows (when recording) and saves its picture into file.
bool save(QWidget &widget, const QString &file);
// Writes the texts recorded, a line "picture<TAB>text" each, a line break in a text as "\n".
bool writeShownTexts(const QString &file);

} // namespace screenshots
