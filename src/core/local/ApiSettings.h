#pragma once

#include "base/ApiParam.h"

class Store;

// The settings that bound the calls to the cloud (see ApiLimits), read from a store by whoever
// starts the calls: a run when it starts, the session when it signs in. The HTTP layer only
// gets the values.
class ApiSettings {
public:
    static constexpr const char *kTransferTimeoutKey = "api_transfer_timeout_ms";
    static constexpr const char *kDeadlineKey = "api_deadline_ms";
    static constexpr const char *kMaxAnswerBytesKey = "api_max_answer_bytes";
    static constexpr const char *kConnectTimeoutKey = "api_connect_timeout_ms";
    static constexpr const char *kAllowInsecureHttpKey = "api_allow_insecure_http";
    static constexpr const char *kCaFileKey = "api_ca_file";

    // The limits the store's settings ask for; a setting missing, unreadable, zero or negative
    // keeps its default.
    static ApiLimits read(Store &store);
};
