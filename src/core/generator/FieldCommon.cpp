/*
 * Builds the fields that several forms share, under the names in CommonField, so that their
 * labels, limits and defaults are set in one place. Each method takes the current value and
 * returns a new control for it; cloudStorageAndEmail returns a whole list, with the markers and
 * example texts in display order. Labels go through TS::l on each call, so nothing translated is
 * kept here.
 */
#include "FieldCommon.h"

#include <QLocale>
#include <cmath>

namespace {
// Adds the star to the label and nothing more: the rule itself comes from isNotEmpty in the
// caller's options, so change the two together. The label is looked up before the star is added,
// which keeps the star out of the lookup key.
QString required(const char *label) {
    return TS::l(QLatin1String(label)) + QStringLiteral(" *");
}

// Example credentials: placeholders only, never values that would work anywhere. The JSON is
// typed as it stands in every language; the line above it is looked up.
const char *const kAzureFileExample =
    "{\n"
    "  \"provider\": \"AzureFile\",\n"
    "  \"shareUrl\": \"https://<storage-account>.file.core.windows.net/<share-name>\",\n"
    "  \"token\": \"<shared-access-signature>\"\n"
    "}";
const char *const kMailgunExample = "{\n"
                                    "  \"provider\": \"Mailgun\",\n"
                                    "  \"url\": \"https://api.mailgun.net/v3/<your-sending-domain>\",\n"
                                    "  \"token\": \"<your-mailgun-api-key>\"\n"
                                    "}";
} // namespace

GenControlPtr FieldCommon::name(const QString &value) {
    return GenControl::textField(CommonField::name, value, required("Name"),
                                 {.isNotEmpty = true, .maxLength = 50});
}

GenControlPtr FieldCommon::address(const QString &value) {
    return GenControl::textField(CommonField::address, value, TS::l(QStringLiteral("Address")),
                                 {.isMultiline = true, .maxLength = 200, .maxLines = 4});
}

GenControlPtr FieldCommon::vatNumber(const QString &value) {
    return Field::stringControl(CommonField::vatNumber, TS::l(QStringLiteral("VAT number")), 20, value);
}

// An empty value is replaced by "BE", so the form then holds a country even though the record had
// none.
GenControlPtr FieldCommon::vatCountry(const QString &value) {
    return Field::stringControl(CommonField::vatCountry,
                                TS::l(QStringLiteral("VAT country (2 chars uppercase)")), 2,
                                value.isEmpty() ? QStringLiteral("BE") : value);
}

GenControlPtr FieldCommon::phone(const QString &value) {
    return Field::stringControl(CommonField::phone, TS::l(QStringLiteral("Phone")), 20, value);
}

GenControlPtr FieldCommon::contact(const QString &value) {
    return Field::stringControl(CommonField::contact, TS::l(QStringLiteral("Contact person")), 50, value);
}

GenControlPtr FieldCommon::email(const QString &value) {
    return GenControl::textField(CommonField::email, value, required("Email"),
                                 {.isEmail = true, .isNotEmpty = true, .maxLength = 100});
}

// Built anew on each call rather than kept in a static, because a static list would hold on to the
// texts of the language in use at the first call.
GenDropdownItems FieldCommon::languages() {
    return {{QStringLiteral("fr"), TS::l(QStringLiteral("french"))},
            {QStringLiteral("nl"), TS::l(QStringLiteral("dutch"))},
            {QStringLiteral("en"), TS::l(QStringLiteral("english"))}};
}

GenControlPtr FieldCommon::language(const QString &value) {
    // The same kind of default as for the VAT country: an empty value selects "fr", which must
    // therefore remain one of the keys in languages().
    auto control = GenControl::dropdown(languages(), CommonField::language,
                                        value.isEmpty() ? QStringLiteral("fr") : value, required("Language"),
                                        {.isNotEmpty = true});
    control->maxLength = 2;
    return control;
}

// Uses decimalText, so a zero discount shows as "0.0" and 33.333 keeps its three decimals.
// Field::floatControl would show an empty field and "33.33".
GenControlPtr FieldCommon::discount(double value) {
    return GenControl::textField(CommonField::discount, decimalText(value),
                                 TS::l(QStringLiteral("Discount %")), {.isNumeric = true, .maxLength = 10});
}

// A missing note and an empty one look the same in the field, so the form cannot tell them apart
// afterwards.
GenControlPtr FieldCommon::companyComment(const std::optional<QString> &value) {
    return GenControl::textField(CommonField::companyComment, value.value_or(QString()),
                                 TS::l(QStringLiteral("Note")), {.isMultiline = true, .maxLines = 2});
}

// Writes the shortest text that reads back as the same number, and makes sure a whole number still
// looks like a decimal one.
QString FieldCommon::decimalText(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // 5 gives "5" and becomes "5.0", while 12.5 already has its point. "1e+20" is left alone
    // because ".0" after an exponent would no longer be a number, and so are infinity and NaN.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

GenControls FieldCommon::cloudStorageAndEmail(const QString &cloudStorageProvider,
                                              const std::optional<QString> &cloudStorageJson,
                                              const QString &emailProvider,
                                              const std::optional<QString> &emailJson) {
    GenControls list;
    // The provider and its credentials go between beginStick and finishStick to form one group.
    // The example is added after the group is closed and so is not part of it.
    Field::beginStick(list);
    list << Field::dropdownNameControl(
        cloudStorageProvider, CommonField::cloudStorageProvider,
        {{QString(), QString()}, {QStringLiteral("AzureFile"), QStringLiteral("AzureFile")}},
        TS::l(QStringLiteral("Cloud storage provider")));
    list << GenControl::textField(CommonField::cloudStorageJson, cloudStorageJson.value_or(QString()),
                                  TS::l(QStringLiteral("Cloud storage credentials (json)")),
                                  {.isMultiline = true, .maxLines = 5});
    Field::finishStick(list);
    // The pattern is looked up with %1 still in it and filled afterwards, so one translation
    // serves both providers. The JSON is joined on after arg(), which therefore never touches it.
    list << Field::explanations(TS::l(QStringLiteral("Example for %1:")).arg(QStringLiteral("AzureFile")) +
                                u'\n' + QString::fromUtf8(kAzureFileExample));

    // The second group opens after the first is finished, so the markers do not nest.
    Field::beginStick(list);
    list << Field::dropdownNameControl(
        emailProvider, CommonField::emailProvider,
        {{QString(), QString()}, {QStringLiteral("Mailgun"), QStringLiteral("Mailgun")}},
        TS::l(QStringLiteral("Email provider")));
    list << GenControl::textField(CommonField::emailJson, emailJson.value_or(QString()),
                                  TS::l(QStringLiteral("Email credentials (json)")),
                                  {.isMultiline = true, .maxLines = 5});
    Field::finishStick(list);
    list << Field::explanations(TS::l(QStringLiteral("Example for %1:")).arg(QStringLiteral("Mailgun")) +
                                u'\n' + QString::fromUtf8(kMailgunExample));
    return list;
}
