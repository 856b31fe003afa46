#pragma once

#include <QString>

namespace tobrin {

// The studio keyboard's feedback for a pressed key: the drawn key lights, clicks and lets go again.
class TactileService {
public:
    virtual ~TactileService() = default;

    // A key went down: lights it (unless its identifier begins with "key_") until its release, and clicks when
    // asked and allowed. Never fails.
    virtual void triggerKeyPress(const QString &keyId, bool playSound) = 0;
    // Releases the key when it is the one lit; otherwise does nothing.
    virtual void releaseKey(const QString &keyId) = 0;
};

} // namespace tobrin
