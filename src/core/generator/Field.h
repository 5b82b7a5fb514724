#pragma once

#include "FieldKey.h"
#include "GenCard.h"
#include "GenControl.h"
#include "model/AdminRecord.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <atomic>
#include <optional>

// The screen definitions' helpers: common controls, the row and stick markers the layout engine
// reads, cards, and typed getters and setters over a control list (first exact fieldName match),
// which take a screen's field keys (FieldKey.h).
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

    // Looking a control up by name (names made at run time: a database's switch, a module's box):
    // null, or no index, when the list has none.
    static GenControlPtr getControl(const GenControls &list, const QString &fieldName);
    static std::optional<qsizetype> getControlIndex(const GenControls &list, const QString &fieldName);

    // Getters and setters by key. They raise GenFieldError when the form has no control of that key,
    // and the getters when the control holds a value of another kind.
    template <class Kind> static GenControlPtr control(const GenControls &list, FieldKey<Kind> key) {
        return required(list, key.name);
    }
    // The value as it stands.
    template <class Kind> static QVariant getControlValue(const GenControls &list, FieldKey<Kind> key) {
        return required(list, key.name)->value;
    }
    static QString stringGet(const GenControls &list, TextKey key);
    static bool booleanGet(const GenControls &list, FlagKey key);
    static std::optional<QDateTime> dateGet(const GenControls &list, DateKey key);
    static QString dropdownGet(const GenControls &list, ChoiceKey key);
    // The chosen record's SQL id, 0 for none.
    static qint64 recordGet(const GenControls &list, RecordKey key);
    static double floatGet(const GenControls &list, AmountKey key);
    static qint64 integerGet(const GenControls &list, CountKey key);
    static void stringSet(const GenControls &list, const QString &value, TextKey key);
    static void integerSet(const GenControls &list, CountKey key, qint64 value);

    // Reads a typed number in either decimal convention; stores the normalised text back.
    static double floatGetFromControl(GenControl &control);
    static qint64 integerGetControl(const GenControl &control);

private:
    static std::atomic<int> markerCounter;
    static GenControlPtr required(const GenControls &list, const char *fieldName);
    static void appendFinishMarker(GenControls &list, GenControlPtr marker, const QString &error);
};
