#pragma once

#include "GenCard.h"
#include "GenControl.h"
#include "model/AdminRecord.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <atomic>
#include <optional>

// The screen definitions' helpers: common controls, the row and stick markers the layout engine
// reads, cards, and typed getters and setters over a control list (first exact fieldName match).
class Field {
public:
    // Control constructors.
    static GenControlPtr textControl(const QString &text, const QString &fieldName = QString(),
                                     std::optional<GenTextStyle> textStyle = std::nullopt);
    static GenControlPtr textTitle(const QString &text, std::optional<GenTextStyle> style);
    static GenControlPtr explanations(const QString &text, const QString &fieldName = QString());
    static GenControlPtr stringControl(const QString &fieldName, const QString &label, int maxLength,
                                       const QString &value);
    // 0 shows as "", anything else as its decimal text.
    static GenControlPtr integerControl(const QString &fieldName, const QString &label, qint64 value);
    // 0 shows as "", anything else with exactly 2 decimals.
    static GenControlPtr floatControl(const QString &fieldName, const QString &label, double value);
    static GenControlPtr dateControl(const QDateTime &value, const QString &fieldName, const QString &label);
    static GenControlPtr booleanControl(bool value, const QString &fieldName, const QString &label);
    static GenControlPtr checkBoxControl(const QString &fieldName, bool value, const QString &label);
    static GenControlPtr dropdownNameControl(const QVariant &value, const QString &fieldName,
                                             const GenDropdownItems &items, const QString &label);
    static GenControlPtr separator(const QString &label, const QString &fieldName = QString());
    static GenControlPtr stick(const QString &name);
    static GenControlPtr row(const QString &name);

    // Layout builders. Markers are numbered by one process-wide counter.
    static void beginRow(GenControls &list);
    static void beginStick(GenControls &list);
    static void finishRow(GenControls &list, bool resizeWidthPc = true);
    static void finishStick(GenControls &list);
    static void addSeparator(GenControls &list, const QString &label);
    // Hands out the counter's value and moves it on.
    static int takeMarkerIndex();

    // Cards.
    static GenCard card(const QString &title, const QString &subtitle, const AdminRecord &record,
                        const GenControls &buttons = {});
    static GenControlPtr toSynchronizeIcon(const QString &error);

    // Getters and setters.
    static GenControlPtr getControl(const GenControls &list, const QString &fieldName);
    static std::optional<qsizetype> getControlIndex(const GenControls &list, const QString &fieldName);
    // The value, or "" when there is no such control.
    static QVariant getControlValue(const GenControls &list, const QString &fieldName);
    // These raise GenFieldError when the control holds a value of another kind.
    static QString stringGet(const GenControls &list, const QString &fieldName);
    static bool booleanGet(const GenControls &list, const QString &fieldName);
    static std::optional<QDateTime> dateGet(const GenControls &list, const QString &fieldName);
    static QString dropdownGet(const GenControls &list, const QString &fieldName);
    static double floatGet(const GenControls &list, const QString &fieldName);
    static qint64 integerGet(const GenControls &list, const QString &fieldName);
    static void stringSet(const GenControls &list, const QString &value, const QString &fieldName);
    static void integerSet(const GenControls &list, const QString &fieldName, qint64 value);

    // Reads a typed number in either decimal convention; stores the normalised text back.
    static double floatGetFromControl(GenControl &control);
    static qint64 integerGetControl(const GenControl &control);

private:
    static std::atomic<int> markerCounter;
    static void appendFinishMarker(GenControls &list, GenControlPtr marker, const QString &error);
};
