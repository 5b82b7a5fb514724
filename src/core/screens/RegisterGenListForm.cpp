/*
 * Builds the screen objects and hands them to the registry of GenListForm, from which other code
 * takes them by name. SearchEverything, for one, uses what GenListForm::get answers without a
 * check, so registerAll() has to run before the first search.
 */
#include "RegisterGenListForm.h"

#include "UiGenAddCompanyUserDatabase.h"
#include "UiGenCompany.h"
#include "UiGenDatabase.h"
#include "UiGenDevice.h"
#include "UiGenErrorPage.h"
#include "UiGenInitialize.h"
#include "UiGenLog.h"
#include "UiGenLogin.h"
#include "UiGenReseller.h"
#include "UiGenServer.h"
#include "UiGenSync.h"
#include "UiGenUser.h"

void RegisterGenListForm::registerAll() {
    // The registry is emptied first, so that a repeated call starts afresh instead of adding to
    // the earlier instances.
    GenListForm::clearRegisteredAll();
    // The record screens join this list, in their places of the start-up order, as they are built.
    GenListForm::registerForm(std::make_shared<UiGenAddCompanyUserDatabase>());
    GenListForm::registerForm(std::make_shared<UiGenCompany>());
    GenListForm::registerForm(std::make_shared<UiGenDatabase>());
    GenListForm::registerForm(std::make_shared<UiGenDevice>());
    GenListForm::registerForm(std::make_shared<UiGenErrorPage>());
    GenListForm::registerForm(std::make_shared<UiGenInitialize>());
    GenListForm::registerForm(std::make_shared<UiGenLog>());
    GenListForm::registerForm(std::make_shared<UiGenLogin>());
    GenListForm::registerForm(std::make_shared<UiGenReseller>());
    GenListForm::registerForm(std::make_shared<UiGenServer>());
    GenListForm::registerForm(std::make_shared<UiGenSync>());
    GenListForm::registerForm(std::make_shared<UiGenUser>());
}
