/*
 * Offers the screen definitions ready-made controls, each with its GenControl options already
 * chosen, so that a kind of field behaves alike on different screens. card() combines several of
 * them into one list entry: the texts, a row of small buttons and, for a record waiting to be
 * synchronized, the icon from toSynchronizeIcon(). That icon replies to a click through answerText
 * when there is an error to tell.
 */
#include "Field.h"

#include "GenFieldError.h"
#include "generator/BrandColors.h"

namespace {
// Takes the text by value so that the coroutine owns it, however late the answer is awaited.
QCoro::Task<GenAnswer> answerText(QString text) {
    co_return GenAnswer::say(std::move(text));
}
} // namespace

GenControlPtr Field::textControl(const QString &text, const QString &fieldName,
                                 std::optional<GenTextStyle> textStyle) {
    return GenControl::text(
        text, {.fieldName = fieldName, .textAlign = GenTextAlign::left, .textStyle = textStyle});
}

GenControlPtr Field::textTitle(const QString &text, std::optional<GenTextStyle> style) {
    return GenControl::text(text,
                            {.fieldName = QString(), .textAlign = GenTextAlign::center, .textStyle = style});
}

GenControlPtr Field::explanations(const QString &text, const QString &fieldName) {
    GenTextStyle small;
    small.fontSize = 12;
    return GenControl::text(text, {.fieldName = fieldName, .textStyle = small});
}

GenControlPtr Field::stringControl(const QString &fieldName, const QString &label, int maxLength,
                                   const QString &value) {
    return GenControl::textField(fieldName, value, label, {.maxLength = maxLength});
}

GenControlPtr Field::integerControl(const QString &fieldName, const QString &label, qint64 value) {
    // The text is not cut to the maxLength given below: a qint64 can have 19 digits, and such a
    // value is passed on whole.
    const QString text = value == 0 ? QString() : QString::number(value);
    return GenControl::textField(fieldName, text, label, {.isInt = true, .isNumeric = true, .maxLength = 10});
}

GenControlPtr Field::floatControl(const QString &fieldName, const QString &label, double value) {
    // The zero test comes before the rounding: 0 gives an empty field, but 0.004 gives "0.00". The
    // limit of 13 characters below just fits 1234567890.12.
    const QString text = value == 0 ? QString() : QString::number(value, 'f', 2);
    return GenControl::textField(fieldName, text, label, {.isNumeric = true, .maxLength = 13});
}

GenControlPtr Field::dateControl(const QDateTime &value, const QString &fieldName, const QString &label) {
    return GenControl::dateTimePicker(fieldName, value, label);
}

GenControlPtr Field::booleanControl(bool value, const QString &fieldName, const QString &label) {
    return GenControl::switchBox(fieldName, value, label);
}

GenControlPtr Field::checkBoxControl(const QString &fieldName, bool value, const QString &label) {
    return GenControl::checkBox(fieldName, value, label);
}

GenControlPtr Field::dropdownNameControl(const QVariant &value, const QString &fieldName,
                                         const GenDropdownItems &items, const QString &label) {
    return GenControl::dropdown(items, fieldName, value, label,
                                {.dropdownDisplayControl = GenDropdownDisplay::name,
                                 .dropdownDisplayList = GenDropdownDisplay::name});
}

GenControlPtr Field::separator(const QString &label, const QString &fieldName) {
    return GenControl::separator(label, fieldName);
}

GenControlPtr Field::stick(const QString &name) {
    // The factory takes no name, so the marker is named here, before it is in any list.
    auto c = GenControl::stick();
    c->fieldName = name;
    return c;
}

GenControlPtr Field::row(const QString &name) {
    auto c = GenControl::row();
    c->fieldName = name;
    return c;
}

// Fills one wide column from top to bottom, then adds a narrow one of width 22 when the record is
// still to be synchronized. An empty subtitle or button list adds no control at all, so it leaves
// no gap or empty row.
GenCard Field::card(const QString &title, const QString &subtitle, const AdminRecord &record,
                    const GenControls &buttons) {
    GenControls controls;
    // Named, so that a list's titles can be read back (tests, screenshots).
    controls << textControl(title, QStringLiteral("cardTitle"), GenTextStyle{kColorBlack, 16, 700});
    if (!subtitle.isEmpty())
        controls << textControl(subtitle, QString(), GenTextStyle{BrandColors::grey, 14, std::nullopt});
    if (!buttons.isEmpty()) {
        // The buttons must stand between the two row markers, since the layout engine reads the
        // list in order to see what belongs to the row.
        beginRow(controls);
        for (const auto &button : buttons) {
            // The list is constant but the controls it points to are not: this changes the
            // caller's own buttons, which stay small if they are used elsewhere.
            button->isSmall = true;
            controls << button;
        }
        finishRow(controls);
    }
    QList<GenCardColumn> columns{GenCardColumn::variableWidth(controls, 100)};
    if (record.isToSynchronize)
        columns << GenCardColumn::fixedWidth({toSynchronizeIcon(record.synchronizeError)}, 22);
    return GenCard(columns, record.externalIntId);
}

// With no error the icon is plain and has no click function; with one it turns red. The lambda
// copies the error because a click can come long after this call has returned.
GenControlPtr Field::toSynchronizeIcon(const QString &error) {
    if (error.isEmpty())
        return GenControl::iconControl(GenIcon{QStringLiteral("sync"), BrandColors::signalBlue, 20});
    // A click answers the error text, which the list page shows as the cloud wrote it.
    return GenControl::iconFunction(
        GenIcon{QStringLiteral("sync"), kColorRed, 20},
        [error](GenControls, ScreenContext) { return answerText(error); }, QStringLiteral("synchronizeIcon"));
}
