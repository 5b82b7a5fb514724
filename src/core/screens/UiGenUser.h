#pragma once

#include "RecordScreen.h"
#include "cloud/AdminDAOs.h"
#include "generator/FieldKey.h"

// The fields of the user form besides its language (CommonField) and modules (ModulesPopup).
namespace UserField {
inline constexpr TextKey email{"email"};
inline constexpr TextKey login{"login"};
inline constexpr TextKey password{"password"};
inline constexpr ChoiceKey role{"role"};
inline constexpr TextKey firstName{"firstName"};
inline constexpr TextKey lastName{"lastName"};
inline constexpr TextKey mobile{"mobile"};
inline constexpr DateKey start{"start"};
inline constexpr DateKey stop{"stop"};
inline constexpr TextKey comment{"comment"};
} // namespace UserField

// The accounts that log into the product: each belongs to a company and a reseller, with a role,
// a language, the modules it may use, a validity period and its access to databases (links of
// AdminUserDatabase). Also generates strong passwords and prepares the credentials e-mail.
class UiGenUser : public RecordScreen<AdminUser, AdminUserDAO> {
public:
    UiGenUser();

    static constexpr qint64 kReseller = 10001;

    static QString genNameSingular() { return TS::l(QStringLiteral("user")); }
    static QString genNamePlural() { return TS::l(QStringLiteral("users")); }

    // 12 characters from the platform's cryptographically secure source: at least one capital, one
    // small letter, one digit and one symbol, none of the look-alikes I, O, l, 0 and 1.
    static QString generateStrongPassword();

    // Grants (access true) or takes back the user's access to the database, keeping one link per
    // pair; the link waits for the next export.
    static void updateUserDatabase(const AdminUser &user, const AdminDatabase &database, bool access);
    // The databases (SQL ids) the user may open.
    static QSet<qint64> databasesOf(qint64 userId);

    // Hands the credentials e-mail of the form's user to the mail program; answers a message or "".
    static QCoro::Task<GenAnswer> _sendCredentials(GenControls controls, ScreenContext context);
    static QCoro::Task<GenAnswer> _generatePassword(GenControls controls, ScreenContext context);

    QCoro::Task<GenControls> genFormGetControls(qint64 objectId, qint64 parentId,
                                                QString parentTableName) override;
    QCoro::Task<QString> genFormGetTitle(qint64 objectId, qint64 parentId, QString parentTableName) override;
    QCoro::Task<QString> genListGetTitle(qint64 parentId, QString parentTableName) override;

protected:
    const RecordScreenTexts &texts() const override;
    AdminUser newRecord(qint64 parentId) const override;
    GenControls controlsOf(const AdminUser &record, qint64 parentId, const QString &parentTableName) override;
    QString linkParent(const GenControls &controls, AdminUser &record, qint64 parentId) const override;
    void copyControls(const GenControls &controls, AdminUser &record) override;
    QString checkRecord(const AdminUser &record) const override;
    void afterStore(const GenControls &controls, const AdminUser &record) override;
    GenCard cardOf(const AdminUser &record) const override;
    GenCard cardInList(const AdminUser &record, qint64 parentId) const override;
    QString displayOf(const AdminUser &record) const override;
    void listFilter(Query<AdminUser> &query, const GenControls &firstControls, qint64 parentId,
                    const QString &parentTableName) const override;
    void search(Query<AdminUser> &query, const QString &text) const override;
    QList<ListFilter<AdminUser>> filters() const override;
    const char *sortField() const override { return "login"; }
};
