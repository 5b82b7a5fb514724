#pragma once

#include <QString>

// The vocabulary of the form generator. Each enumeration has a name function giving the value's
// name as it appears in texts ("textField", "childTable", ...).

enum class GenControlType {
    row,
    startRow,
    endRow,
    stick,
    popupForm,
    text,
    textField,
    dropdown,
    dateTimePicker,
    switchBox,
    checkBox,
    button,
    separator,
    image,
    assetImage,
    icon,
    circleAvatar,
    genList,
    timer,
    genCard,
    orvaneSheetViewer,
    pdfViewer,
    progressBar,
    // Kept so that the set of kinds stays complete; nothing creates them and the layout shows nothing.
    reserved1,
    reserved2,
    reserved3,
    // A searched, paged column of controls that a source hands out (GenControl::searchSource).
    searchList,
};

enum class GenButtonType { save, delete_, cancel, select, edit, subForm, childTable, function };

enum class GenDropdownDisplay { code, name, codeAndName };

enum class GenMenuItemType { form, list, menu, function, separator };

enum class WidthType { fixedPixels, variablePercentage };

enum class TextType { primary, secondary, subTitle, hover, disabled, secondaryDisabled, error, fixedFont };

// The look of a button: blue or grey, or filled.
enum class ButtonLook { main, other, fill };

enum class InputTypeT { date, time, both };

enum class ToastPosition { top, center };

enum class GenTextAlign { left, right, center, justify, start, end };

QString enumName(GenControlType value);
QString enumName(GenButtonType value);
QString enumName(GenDropdownDisplay value);
QString enumName(GenMenuItemType value);
QString enumName(WidthType value);
QString enumName(TextType value);
QString enumName(ButtonLook value);
QString enumName(InputTypeT value);
QString enumName(ToastPosition value);
QString enumName(GenTextAlign value);

// The kinds that open, separate or close rows.
bool isRowMarkerType(GenControlType type);
