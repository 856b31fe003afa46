#pragma once

#include <QString>

namespace tobrin {

// The studio keyboard's feedback for a pressed key: the drawn key lights, clicks and lets go again.
class TactileService {
public:
    virtual ~TactileService() = default;

    // Lights the key (unless its identifier begins with "key_"), clicks when asked and allowed, and releases it
    // again after a short while. Never fails.
    virtual void triggerKeyPress(const QString &keyId, bool playSound) = 0;
    // Releases the key when it is the one lit; otherwise does nothing.
    virtual void releaseKey(const QString &keyId) = 0;
};

} // namespace tobrin
