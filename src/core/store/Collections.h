/*
 * Fixes at compile time the list of record types that have a collection, so that work needed for
 * each can be written once as a templated call operator. The calls run one after another on the
 * same visitor object, which can therefore gather state between them. A type left out of the list
 * is passed over without any error.
 */
#pragma once

#include "model/AdminCompany.h"
#include "model/AdminDatabase.h"
#include "model/AdminDatabaseToken.h"
#include "model/AdminDevice.h"
#include "model/AdminLog.h"
#include "model/AdminReseller.h"
#include "model/AdminServer.h"
#include "model/AdminStatistics.h"
#include "model/AdminUser.h"
#include "model/AdminUserDatabase.h"
#include "model/Setting.h"
#include "model/Synchronization.h"

// Calls visit.template operator()<R>() for each of the twelve collections, in declaration order.
template <class Visitor> void forEachCollection(Visitor &&visit) {
    visit.template operator()<AdminCompany>();
    visit.template operator()<AdminDatabaseToken>();
    visit.template operator()<AdminDatabase>();
    visit.template operator()<AdminDevice>();
    visit.template operator()<AdminLog>();
    visit.template operator()<AdminReseller>();
    visit.template operator()<AdminServer>();
    visit.template operator()<AdminStatistics>();
    visit.template operator()<AdminUser>();
    visit.template operator()<AdminUserDatabase>();
    visit.template operator()<Setting>();
    visit.template operator()<Synchronization>();
}
