/*
 * Makes the dropdown of a list filter and reads its choice back, with the empty string meaning no
 * restriction throughout. A change answers with a refresh, upon which the list is read again.
 */
#include "ListFilter.h"

#include "base/TS.h"
#include "generator/Field.h"

namespace {
QCoro::Task<GenAnswer> reload(GenControls, ScreenContext) {
    co_return GenAnswer::of(GenCommandKind::refresh);
}
} // namespace

namespace ListFilters {

GenControlPtr control(ChoiceKey key, const QString &label, GenDropdownItems choices) {
    // The empty key is also the initial value below, so a new filter starts on "All".
    choices.prepend({QString(), TS::l(QStringLiteral("All"))});
    auto dropdown = GenControl::dropdown(std::move(choices), key, QString(), label,
                                         {.dropdownDisplayControl = GenDropdownDisplay::name,
                                          .dropdownDisplayList = GenDropdownDisplay::name,
                                          .validate = &reload});
    dropdown->widthPercentage = 25;
    return dropdown;
}

QString chosen(const GenControls &firstControls, ChoiceKey key) {
    const GenControlPtr control = Field::getControl(firstControls, key);
    return control && control->value.isValid() ? genValueText(control->value) : QString();
}

GenDropdownItems withoutEmpty(GenDropdownItems items) {
    // Judged by the shown name, not by the key.
    items.removeIf([](const auto &item) { return item.second.isEmpty(); });
    return items;
}

} // namespace ListFilters
