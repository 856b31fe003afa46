#pragma once

#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/sim/SimSystem.h"
#include "Tobrin/studio_keyboard/KeyboardTactileEngine.h"

#include <memory>

namespace studio {

using namespace tobrin;

inline const QString kSoundKey = setting::soundEnabled.key.toString();
inline const QString kLevelKey = setting::backlightLevel.key.toString();

// A simulated machine with the profile store; the engine is made on demand, after a test has set the stored
// settings and the playable sound files.
struct TactileWorld {
    KeyboardTactileEngine &engine()
    {
        if (!made)
            made = std::make_unique<KeyboardTactileEngine>(profile, sys.settings, sys.scheduler, sys.applicationShell,
                sys.studioWindow, sys.clickSound, sys.haptics, soundFiles);
        return *made;
    }
    void at(double t) { sys.scheduler.advanceTo(t); }
    QString pressed() { return engine().pressedKeyId().value_or(QStringLiteral("none")); }

    sim::SimSystem sys;
    ActionUsageTracker usage { sys.settings, sys.dataFolder, sys.console, sys.clock };
    KeyProfile profile { sys.settings, sys.dataFolder, sys.console, sys.workspace, usage };
    QStringList soundFiles { QStringLiteral("/sounds/a.oga"), QStringLiteral("/sounds/b.oga"),
        QStringLiteral("/sounds/c.oga") };
    std::unique_ptr<KeyboardTactileEngine> made;
};

} // namespace studio
