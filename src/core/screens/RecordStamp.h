#pragma once

#include "model/AdminRecord.h"

// Who changed a record and when, as every screen's save writes it.
class RecordStamp {
public:
    // modified and created now, the user's login, and still to export.
    static void stamp(AdminRecord &record);
};
