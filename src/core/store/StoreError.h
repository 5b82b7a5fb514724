#pragma once

#include "base/Failure.h"

// A failure of the local store (cannot open, disk full, corrupt file…).
class StoreError : public Failure {
public:
    using Failure::Failure;
};
