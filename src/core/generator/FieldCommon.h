#pragma once

#include "Field.h"
#include "base/TS.h"

#include <concepts>
#include <optional>

// Record types that carry cloud storage and e-mail credentials.
template <typename R>
concept HasCloudStorageAndEmail = requires(const R &r) {
    { r.cloudStorageProvider } -> std::convertible_to<QString>;
    { r.emailProvider } -> std::convertible_to<QString>;
    { r.cloudStorageJson } -> std::convertible_to<std::optional<QString>>;
    { r.emailJson } -> std::convertible_to<std::optional<QString>>;
};

// The fields that several records share.
namespace CommonField {
inline constexpr TextKey name{"name"};
inline constexpr TextKey address{"address"};
inline constexpr TextKey vatNumber{"vatNumber"};
inline constexpr TextKey vatCountry{"vatCountry"};
inline constexpr TextKey phone{"phone"};
inline constexpr TextKey contact{"contact"};
inline constexpr TextKey email{"email"};
inline constexpr ChoiceKey language{"language"};
inline constexpr AmountKey discount{"discount"};
inline constexpr TextKey companyComment{"companyComment"};
inline constexpr ChoiceKey cloudStorageProvider{"cloudStorageProvider"};
inline constexpr TextKey cloudStorageJson{"cloudStorageJson"};
inline constexpr ChoiceKey emailProvider{"emailProvider"};
inline constexpr TextKey emailJson{"emailJson"};
} // namespace CommonField

// Ready-made controls for the fields that several records share.
class FieldCommon {
public:
    static GenControlPtr name(const QString &value);
    static GenControlPtr address(const QString &value);
    static GenControlPtr vatNumber(const QString &value);
    static GenControlPtr vatCountry(const QString &value);
    static GenControlPtr phone(const QString &value);
    static GenControlPtr contact(const QString &value);
    static GenControlPtr email(const QString &value);
    static GenControlPtr language(const QString &value);
    // The languages a record may have, code to name.
    static GenDropdownItems languages();
    static GenControlPtr discount(double value);
    static GenControlPtr companyComment(const std::optional<QString> &value);

    // Two sticks, each with its provider dropdown and credentials field, and an example below each.
    template <HasCloudStorageAndEmail R> static GenControls cloudStorageAndEmail(const R &record) {
        return cloudStorageAndEmail(record.cloudStorageProvider, record.cloudStorageJson,
                                    record.emailProvider, record.emailJson);
    }
    static GenControls cloudStorageAndEmail(const QString &cloudStorageProvider,
                                            const std::optional<QString> &cloudStorageJson,
                                            const QString &emailProvider,
                                            const std::optional<QString> &emailJson);

    // A number with at least one decimal: 0 gives "0.0", 12.5 gives "12.5".
    static QString decimalText(double value);
};
