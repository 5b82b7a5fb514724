#pragma once

#include "base/DateTime.h"
#include "generator/GenListForm.h"
#include "model/AdminCompany.h"
#include "model/AdminDatabase.h"
#include "model/AdminUser.h"
#include "model/AdminUserDatabase.h"

// A new customer in one form: its company, first user (an application administrator), first
// database and the user's access to it, created in the cloud in that order. Each record is stored
// locally as soon as the cloud has given it its SQL id. A step that fails leaves the earlier ones
// created; saving the same form again goes on from the failed step, so nothing is created twice,
// and what was corrected meanwhile in the records already created is stored and exported as edits.
class UiGenAddCompanyUserDatabase : public GenListForm {
public:
    UiGenAddCompanyUserDatabase();

    static constexpr qint64 kApplicationAdministrator = 1002;

    QCoro::Task<GenControls> genFormGetControls(qint64 objectId, qint64 parentId,
                                                QString parentTableName) override;
    // The new company's SQL id, or 0 with the error naming the step that failed.
    QCoro::Task<GenResult> genFormSave(GenControls controls, qint64 objectId, qint64 parentId) override;
    QCoro::Task<QString> genFormGetTitle(qint64 objectId, qint64 parentId, QString parentTableName) override;

    // The billing item decides the database's modules: "IL" for the small editions, all otherwise.
    static QCoro::Task<GenAnswer> _validateBillItemId(GenControls controls, ScreenContext context);

private:
    // What one form has created so far. A form is known by its first control, which lives as long
    // as the form's page.
    struct Progress {
        std::weak_ptr<GenControl> form;
        AdminCompany company;
        AdminUser user;
        AdminDatabase database;
        AdminUserDatabase access;
        // When each step was last tried without an answer: its record may exist in the cloud.
        std::array<DateTime, 4> tried;
        QString triedCode; // the company code that try sent
    };
    QList<std::shared_ptr<Progress>> m_progress;

    std::shared_ptr<Progress> progressOf(const GenControls &controls);
    static GenResult failStep(const char *step, const QString &text);
};
