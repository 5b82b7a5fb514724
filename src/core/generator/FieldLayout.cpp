// The row and stick builders of Field: they pair markers by name ("beginRow_" n / "finishRow_" n,
// "beginStick_" n / "finishStick_" n) and leave a red text after a faulty layout, so that a
// definition's mistake shows on screen instead of silently misplacing controls.
#include "Field.h"

namespace {
// An opening and a closing marker are built by the same call, row() or stick(), so the name prefix
// is what tells them apart in the scans below.
const QString kBeginRow = QStringLiteral("beginRow_");
const QString kFinishRow = QStringLiteral("finishRow_");
const QString kBeginStick = QStringLiteral("beginStick_");
const QString kFinishStick = QStringLiteral("finishStick_");

// The index after the last "_", when it is a whole number.
std::optional<int> markerIndex(const QString &name) {
    const qsizetype underscore = name.lastIndexOf(QLatin1Char('_'));
    if (underscore < 0)
        return std::nullopt;
    bool ok = false;
    // "beginRow_12" gives 12. With "beginRow_" the text after the underscore is empty, toInt fails
    // and the marker counts as faulty.
    const int index = name.mid(underscore + 1).toInt(&ok);
    return ok ? std::optional<int>(index) : std::nullopt;
}

GenControlPtr redText(const QString &message) {
    GenTextStyle red;
    red.color = kColorRed;
    return GenControl::text(message, {.textStyle = red});
}
} // namespace

std::atomic<int> Field::markerCounter{0};

int Field::takeMarkerIndex() {
    // fetch_add answers the value before the increment, so the first marker gets 0. Rows, sticks
    // and separators draw from this one counter, and being atomic it gives two threads different
    // numbers.
    return markerCounter.fetch_add(1);
}

void Field::beginRow(GenControls &list) {
    list << row(kBeginRow + QString::number(takeMarkerIndex()));
}

void Field::beginStick(GenControls &list) {
    list << stick(kBeginStick + QString::number(takeMarkerIndex()));
}

void Field::addSeparator(GenControls &list, const QString &label) {
    // A separator directly after another replaces it, so a section that turned out empty leaves no
    // heading behind. The check looks at the last entry only.
    if (!list.isEmpty() && list.last() && list.last()->type == GenControlType::separator)
        list.removeLast();
    list << separator(label, kBeginRow + QString::number(takeMarkerIndex()));
}

void Field::appendFinishMarker(GenControls &list, GenControlPtr marker, const QString &error) {
    // The marker goes in first, so that the red text stands after the closed row or stick and not
    // inside it.
    list << std::move(marker);
    if (!error.isEmpty())
        list << redText(error);
}

void Field::finishRow(GenControls &list, bool resizeWidthPc) {
    QString error;
    std::optional<qsizetype> beginPosition;
    std::optional<int> beginIndex;
    // Walks back from the end to the nearest row marker, which alone decides: a "beginRow_" is the
    // row to close, anything else means no row is open. Entries must not be null, as each one is
    // dereferenced.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        const GenControl &control = *list.at(i);
        if (!isRowMarkerType(control.type)) {
            // The scan goes on after this error, so the row can still be closed, with the red text
            // placed after it.
            if (control.type == GenControlType::stick)
                error = QStringLiteral(
                    "Error finishRow() : there is a GenControl.stick() between beginRow and finishRow");
            continue;
        }
        if (!control.fieldName.startsWith(kBeginRow)) {
            error = QStringLiteral("Error finishRow(") + QStringLiteral(") : the previous row '") +
                    control.fieldName + QStringLiteral("' is not a 'beginRow_'");
            break;
        }
        beginIndex = markerIndex(control.fieldName);
        if (!beginIndex) {
            error = QStringLiteral("Error finishRow(") + QStringLiteral(") : the previous row '") +
                    control.fieldName + QStringLiteral("' does not end with a valid index");
            break;
        }
        beginPosition = i;
        break;
    }

    if (beginPosition) {
        // Counts what follows the opening marker. With the marker at index 4 in a list of 7
        // entries, 7 - 1 - 4 leaves the 2 controls at 5 and 6.
        const qsizetype count = list.size() - 1 - *beginPosition;
        if (resizeWidthPc && count > 0) {
            // Whole per cent, rounded down: two controls get 50 each, three get 33 each and leave
            // 1 over. The count > 0 test keeps an empty row from dividing by zero.
            const int share = static_cast<int>(100 / count);
            for (qsizetype i = *beginPosition + 1; i < list.size(); ++i)
                list[i]->widthPercentage = share;
        }
        // Covers the empty row too. The opening marker is taken out and no closing one is added,
        // so no half pair remains; a width of 100 set above stays on the single control.
        if (count < 2) {
            // A row of one control is no row.
            list.removeAt(*beginPosition);
            if (!error.isEmpty())
                list << redText(error);
            return;
        }
        appendFinishMarker(list, row(kFinishRow + QString::number(*beginIndex)), error);
        return;
    }
    // An error found during the scan says more than this general one, so it is kept.
    if (error.isEmpty())
        error = QStringLiteral("Error finishRow() : no beginRow found");
    // There is no opening marker to take the number from, so the closing one gets a fresh number.
    appendFinishMarker(list, row(kFinishRow + QString::number(takeMarkerIndex())), error);
}

void Field::finishStick(GenControls &list) {
    QString error;
    std::optional<qsizetype> beginPosition;
    std::optional<int> beginIndex;
    int rows = 0;
    bool inRow = false;
    // Going backwards, a row's finish marker is met before its begin marker, and inRow is true
    // between the two. Markers that do not alternate this way end the scan with an error. As in
    // finishRow, entries must not be null.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        GenControl &control = *list[i];
        if (isRowMarkerType(control.type)) {
            if (!inRow) {
                if (!control.fieldName.startsWith(kFinishRow)) {
                    error = QStringLiteral(
                                "Error finishStick() : expecting a finishRow() above the finishStick() "
                                "and not a row '") +
                            control.fieldName + QLatin1Char('\'');
                    break;
                }
                inRow = true;
            } else {
                if (!control.fieldName.startsWith(kBeginRow)) {
                    error = QStringLiteral(
                                "Error finishStick() : expecting a beginRow() before a finishRow() and "
                                "not a row '") +
                            control.fieldName + QLatin1Char('\'');
                    break;
                }
                inRow = false;
            }
            // The stick's last row is the first one met walking backwards.
            if (rows == 0)
                control.type = GenControlType::endRow;
            // A row is counted once, at its begin marker. Until then rows stays 0, so both markers
            // of the last row become endRow, and rows further up keep their type.
            if (!inRow)
                ++rows;
            continue;
        }
        if (control.type == GenControlType::stick) {
            if (!control.fieldName.startsWith(kBeginStick)) {
                error = QStringLiteral("Error finishStick() : the previous stick '") + control.fieldName +
                        QStringLiteral("' is not a 'beginStick_'");
                break;
            }
            beginIndex = markerIndex(control.fieldName);
            if (!beginIndex) {
                error = QStringLiteral("Error finishStick() : the previous stick '") + control.fieldName +
                        QStringLiteral("' does not end with a valid index");
                break;
            }
            beginPosition = i;
            break;
        }
        // A control outside a row takes a line of its own and counts as one row. Beginning marker,
        // row of two, single control therefore makes rows 2.
        if (!inRow)
            ++rows;
    }

    if (beginPosition) {
        if (rows < 2) {
            // A stick of one row is no stick.
            list.removeAt(*beginPosition);
            return;
        }
        // At least two rows are certain here, so the first row is not the last one and turning its
        // markers into startRow cannot overwrite an endRow.
        const qsizetype first = *beginPosition + 1;
        if (first < list.size() && isRowMarkerType(list[first]->type) &&
            list[first]->fieldName.startsWith(kBeginRow)) {
            list[first]->type = GenControlType::startRow;
            // The first finish marker after the opening one belongs to the same row, so the search
            // stops there and later rows are left alone.
            for (qsizetype i = first + 1; i < list.size(); ++i) {
                if (isRowMarkerType(list[i]->type) && list[i]->fieldName.startsWith(kFinishRow)) {
                    list[i]->type = GenControlType::startRow;
                    break;
                }
            }
        }
        // Reuses the number of the opening marker, so "beginStick_7" is closed by "finishStick_7".
        list << stick(kFinishStick + QString::number(*beginIndex));
        return;
    }
    if (error.isEmpty())
        error = QStringLiteral("Error finishStick() : no beginStick found");
    appendFinishMarker(list, stick(kFinishStick + QString::number(takeMarkerIndex())), error);
}
