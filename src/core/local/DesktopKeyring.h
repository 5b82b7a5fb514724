#pragma once

// The desktop keyring (qtkeychain: the Secret Service through libsecret on Linux) as the place
// of the store's data key (StoreKey). Installed by the window only: orvane-sync and the tests keep
// the key in the key file beside the store. A keyring that is missing, refuses or does not answer
// in time leaves the key in that file.
class DesktopKeyring {
public:
    static void install();
};
