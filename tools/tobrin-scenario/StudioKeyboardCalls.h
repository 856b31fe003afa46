#pragma once

#include "Tobrin/platform/sim/SimSystem.h"
#include "Tobrin/studio_keyboard/KeySelection.h"
#include "Tobrin/studio_keyboard/KeyboardModel.h"
#include "Tobrin/studio_keyboard/KeyboardTactileEngine.h"

namespace tobrin {
class KeyProfile;
}

namespace tobrin::scenario {

// The studio keyboard on the simulated system: the tactile engine hears every press and release the key path
// reports, and each change of the key drawn pressed is traced (kind "pressedKey", keyId or null); the keyboard's
// model answers what the drawn keyboard shows.
struct StudioKeyboard {
    StudioKeyboard(sim::SimSystem &system, KeyProfile &keyProfile);
    ~StudioKeyboard();

    sim::SimSystem &system;
    KeyboardTactileEngine engine;
    KeySelection selection;
    KeyboardModel model;
};

} // namespace tobrin::scenario
