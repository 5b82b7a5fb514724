/*
 * Lists the modules as pairs of a code and its Module, in a fixed order. getMap builds the list
 * anew at each call, and every entry goes through one helper that passes name and description to
 * TS::l, so the texts are those TS::l returns at that moment and nothing is cached here. The
 * result is a list, not a hash: finding a code means walking it.
 */
#include "Module.h"

#include "base/TS.h"

namespace {
// Makes one entry with the code both as the pair's key and as Module::code, so the two cannot
// differ. The code does not go through TS::l: it is the value that `modules` fields hold and must
// stay the same whatever the texts become.
std::pair<QString, Module> module(const char *code, const char *name, bool offered, const char *description) {
    const QString key = QString::fromUtf8(code);
    return {key, Module{key, TS::l(QString::fromUtf8(name)), TS::l(QString::fromUtf8(description)), offered}};
}
} // namespace

// The order of the rows is the order callers get. The list does not reject a repeated code, so
// each row needs its own. Codes have to be compared whole, since R is also the start of R9. Rows
// with `offered` false are returned too, and the caller filters them.
Module::Map Module::getMap() {
    return {
        module("#", "Demo", true, "This module allows to test the application with sample data."),
        module("L", "Light", true, "This module allows to make invoices and credit notes."),
        module("I", "Invoicing", true,
               "This module allows to make offers, delivery notes, invoices and credit notes."),
        module("K", "Inventory", true,
               "This module allows to manage the stock of items in multiple warehouses."),
        module("O", "Orders", true,
               "This module allows to input the customer orders, generate or input the suppliers orders and "
               "follow "
               "the back orders."),
        module("Y", "Payments and reminders", true,
               "This module allows to input the payments for the POS or for the invoices and generate "
               "reminders."),
        module("J", "Taxes", true,
               "This module allows to manage the taxes linked to some items like BEBAT or RECUPEL and "
               "generate the "
               "statements."),
        module("R", "Link with an E-Commerce", false,
               "This module allows to synchronize the items and the position of stock with an E-Commerce"),
        module("R9", "Prestashop", false,
               "This module allows to synchronize the items and the position of stock with Prestashop."),
        module("N", "Intrastat declarations", false,
               "This module allows to generate the INTRASTAT statements."),
        module("D", "Subscription", false,
               "This module allows to generate invoices automatically for the subscriptions."),
        module("M1", "Project and CRM", false,
               "This module allows to follow projects, TODOs, customers and suppliers contacts and "
               "prospecting."),
        module("Z", "Sizes & colors", true,
               "This module allows to manage the sizes and colors of the items."),
        module("S", "Batch & serial numbers", true,
               "This module allows to follow the stock of the items by batch or serial number."),
        module(
            "P", "Compound items", false,
            "This module allows to manage the compound items (products) to sell the commercial kits or items "
            "linked to an item."),
        module("F", "Production", false,
               "This module allows to generate orders for the production and assemble the components or "
               "disassemble "
               "the products."),
        module("@", "Business directory", false,
               "This module allows to automatically fill the data of the third parties based on the VAT "
               "number."),
        module("B6", "Payment device", false,
               "This module allows to exchange payment data with a payment device."),
        module("$", "Purchase voucher tracking", false,
               "This module allows to generate and make the follow up of purchase vouchers."),
    };
}
