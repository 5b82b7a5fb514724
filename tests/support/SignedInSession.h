#pragma once

#include "CloudServerProcess.h"
#include "TempStore.h"

#include <QString>
#include <memory>

// What a screen test against the reference cloud starts from: a store of its own, orvane-cloud
// seeded with `seed` companies, and its administrator signed in with the first import done. The
// destructor signs out, waits for the workers, drops a pending export retry and closes the store.
class SignedInSession {
public:
    explicit SignedInSession(int seed);
    ~SignedInSession();
    SignedInSession(const SignedInSession &) = delete;
    SignedInSession &operator=(const SignedInSession &) = delete;

    // "" when signed in, else why not.
    QString failure() const { return m_failure; }
    CloudServerProcess &cloud() { return *m_cloud; }
    // Between tests: the workers a test started are done and no export retry waits.
    static bool settle();

private:
    std::unique_ptr<CloudServerProcess> m_cloud;
    std::unique_ptr<TempStore> m_store;
    QString m_failure;
};
