#pragma once

#include "ButtonValue.h"
#include "GenAnswer.h"
#include "GenEnums.h"
#include "GenStyle.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class UiHost;
struct GenControl;

// What a validate callback receives besides the controls: the page it runs for, through the narrow
// interface of UiHost. A shared handle, so that a callback may keep it across its waits and ask
// whether the page is still shown.
using ScreenContext = std::shared_ptr<UiHost>;

// Controls are shared records: the page's views, the definition and the callbacks see one object.
using GenControlPtr = std::shared_ptr<GenControl>;
using GenControls = QList<GenControlPtr>;

// Fixed choices of a dropdown, key to displayed text, in the order they are offered.
using GenDropdownItems = QList<std::pair<QString, QString>>;

// Runs when the user acts on a control; answers a message and commands for the page.
using GenValidate = std::function<QCoro::Task<GenAnswer>(GenControls controls, ScreenContext context)>;

// What a searched list shows: the controls of one page of matches, and how many match in all.
struct GenSearchPage {
    GenControls controls;
    qint64 total = 0;
};

// Answers the page of a searched list: the matches of the search text from an offset, at most
// limit of them ("" matches everything).
using GenSearchSource = std::function<GenSearchPage(const QString &search, qint64 offset, int limit)>;

// The value text used in the text form and in error messages ("null" when absent).
QString genValueText(const QVariant &value);

// Named arguments of the general constructor.
struct GenControlArgs {
    QString childTableName{};
    std::optional<GenDropdownItems> dropdownItems{};
    QString fieldName{};
    QVariant initialValue{};
    bool isMultiline = false;
    bool isNotEmpty = false;
    bool isReadOnly = false;
    bool isSmall = false;
    QString label{};
    int maxLength = 0;
    std::optional<int> maxLines{};
    GenTextAlign textAlign = GenTextAlign::left;
    std::optional<GenTextStyle> textStyle{};
    GenValidate validate{};
};

struct GenTextArgs {
    QString fieldName{};
    GenTextAlign textAlign = GenTextAlign::left;
    std::optional<GenTextStyle> textStyle{};
};

struct GenTextFieldArgs {
    bool isEmail = false;
    bool isInt = false;
    bool isMultiline = false;
    bool isNotEmpty = false;
    bool isNumeric = false;
    bool isReadOnly = false;
    int maxLength = 0;
    std::optional<int> maxLines{};
};

struct GenDropdownArgs {
    GenDropdownDisplay dropdownDisplayControl = GenDropdownDisplay::codeAndName;
    GenDropdownDisplay dropdownDisplayList = GenDropdownDisplay::codeAndName;
    bool isNotEmpty = false;
    GenValidate validate{};
};

struct GenChildTableArgs {
    QString fieldName{};
    qint64 parentId = 0;
};

struct GenFunctionArgs {
    QString fieldName{};
    bool showLoadingForValidate = false;
    double widthPercentage = 100;
};

// One declared control of a form, a card column or a list's filter bar.
struct GenControl {
    GenControlType type = GenControlType::text;
    GenButtonType buttonType = GenButtonType::childTable;
    QString fieldName;
    QString label;
    QVariant initialValue;
    QVariant previousValue;
    QVariant value;
    std::optional<GenTextStyle> textStyle;
    GenTextAlign textAlign = GenTextAlign::left;
    QString childTableName;
    bool isAlwaysShown = false;
    qint64 parentId = 0;
    GenValidate validate;
    std::optional<ButtonStyles> buttonStyle;
    std::optional<GenDropdownItems> dropdownItems;
    GenDropdownDisplay dropdownDisplayList = GenDropdownDisplay::codeAndName;
    GenDropdownDisplay dropdownDisplayControl = GenDropdownDisplay::codeAndName;
    bool isMultiline = false;
    std::optional<int> maxLines;
    bool hasDialogButtons = false;
    bool isReadOnly = false;
    bool isNotEmpty = false;
    bool isEmail = false;
    bool isNumeric = false;
    bool isInt = false;
    bool showButtons = false;
    bool isSmall = false;
    bool isVisible = true;
    bool showLoadingForValidate = false;
    int maxLength = 0;
    bool isPassword = false;
    double widthPercentage = 100;
    QPointer<QObject> viewKey;
    std::optional<GenIcon> icon;
    GenSearchSource searchSource; // a searchList's pages

    GenControl() = default;
    explicit GenControl(GenControlType kind, GenControlArgs args = {});

    // 'fieldName' kind label value
    QString toString() const;
    // The form is dirty when a control other than a button holds a value other than its initial one.
    static bool hasChanges(const GenControls &controls);

    static GenControlPtr make(GenControlType kind, GenControlArgs args = {});
    static GenControlPtr text(const QString &label, GenTextArgs args = {});
    static GenControlPtr textField(const QString &fieldName, const QString &initialValue,
                                   const QString &label, GenTextFieldArgs args = {});
    static GenControlPtr dropdown(std::optional<GenDropdownItems> items, const QString &fieldName,
                                  const QVariant &initialValue, const QString &label,
                                  GenDropdownArgs args = {});
    static GenControlPtr checkBox(const QString &fieldName, const QVariant &initialValue,
                                  const QString &label);
    static GenControlPtr switchBox(const QString &fieldName, const QVariant &initialValue,
                                   const QString &label);
    // An invalid date-time is stored as an absent value.
    static GenControlPtr dateTimePicker(const QString &fieldName, const QDateTime &initialValue,
                                        const QString &label);
    static GenControlPtr separator(const QString &label, const QString &fieldName = QString());
    static GenControlPtr row();
    static GenControlPtr stick();
    static GenControlPtr popupFormBegin(const QString &initialValue, const QString &label,
                                        GenValidate validate);
    static GenControlPtr popupFormEnd();
    static GenControlPtr buttonSave();
    static GenControlPtr buttonChildTable(const QString &childTableName, const QString &label,
                                          GenChildTableArgs args = {});
    static GenControlPtr buttonFunction(const QString &label, GenValidate validate,
                                        GenFunctionArgs args = {});
    static GenControlPtr timer(GenValidate validate);
    static GenControlPtr iconControl(const GenIcon &icon);
    static GenControlPtr iconFunction(const GenIcon &icon, GenValidate validate,
                                      const QString &fieldName = QString());
    // A column of the controls that source hands out a page at a time, with a search box (hint
    // as its text) when there is more than one page; its value is the definition's to keep.
    static GenControlPtr searchList(const QString &fieldName, const QString &hint, GenSearchSource source);

private:
    void setAllValues(const QVariant &v);
};
