/*
 * Maps the generator's enumerations to their names through one table per type, indexed by the
 * enumerator's position. The tables must list the names in exactly the order of the declarations
 * in the header, because nothing ties the two together at compile time. All the lookups share
 * nameOf, which does the bounds check.
 */
#include "GenEnums.h"

#include <array>

namespace {
// GenControlType::textField is the seventh enumerator, so index 6 picks "textField". A value past
// the table gives an empty string, and so does a negative one, which becomes a huge number in the
// unsigned cast.
template <typename E, std::size_t N> QString nameOf(E value, const std::array<const char *, N> &names) {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? QString::fromLatin1(names[index]) : QString();
}
} // namespace

QString enumName(GenControlType value) {
    // The size is spelled out: too many names fail to compile, but too few leave null pointers at
    // the end, which read as empty names. A kind inserted in the middle needs its name at the same
    // place, or every later kind is misnamed; searchList is last, at index 26.
    static constexpr std::array<const char *, 27> names{"row",       "startRow",     "endRow",
                                                        "stick",     "popupForm",    "text",
                                                        "textField", "dropdown",     "dateTimePicker",
                                                        "switchBox", "checkBox",     "button",
                                                        "separator", "image",        "assetImage",
                                                        "icon",      "circleAvatar", "genList",
                                                        "timer",     "genCard",      "orvaneSheetViewer",
                                                        "pdfViewer", "progressBar",  "reserved1",
                                                        "reserved2", "reserved3",    "searchList"};
    return nameOf(value, names);
}

QString enumName(GenButtonType value) {
    // The second name is "delete" although the enumerator is delete_, since delete is a C++
    // keyword.
    static constexpr std::array<const char *, 8> names{"save", "delete",  "cancel",     "select",
                                                       "edit", "subForm", "childTable", "function"};
    return nameOf(value, names);
}

QString enumName(GenDropdownDisplay value) {
    static constexpr std::array<const char *, 3> names{"code", "name", "codeAndName"};
    return nameOf(value, names);
}

QString enumName(GenMenuItemType value) {
    static constexpr std::array<const char *, 5> names{"form", "list", "menu", "function", "separator"};
    return nameOf(value, names);
}

QString enumName(WidthType value) {
    static constexpr std::array<const char *, 2> names{"fixedPixels", "variablePercentage"};
    return nameOf(value, names);
}

QString enumName(TextType value) {
    static constexpr std::array<const char *, 8> names{
        "primary", "secondary", "subTitle", "hover", "disabled", "secondaryDisabled", "error", "fixedFont"};
    return nameOf(value, names);
}

QString enumName(ButtonLook value) {
    static constexpr std::array<const char *, 3> names{"main", "other", "fill"};
    return nameOf(value, names);
}

QString enumName(InputTypeT value) {
    static constexpr std::array<const char *, 3> names{"date", "time", "both"};
    return nameOf(value, names);
}

QString enumName(ToastPosition value) {
    static constexpr std::array<const char *, 2> names{"top", "center"};
    return nameOf(value, names);
}

QString enumName(GenTextAlign value) {
    static constexpr std::array<const char *, 6> names{"left", "right", "center", "justify", "start", "end"};
    return nameOf(value, names);
}

// A stick groups rows but is not a row marker itself, so it answers false, as separator does.
bool isRowMarkerType(GenControlType type) {
    return type == GenControlType::row || type == GenControlType::startRow || type == GenControlType::endRow;
}
