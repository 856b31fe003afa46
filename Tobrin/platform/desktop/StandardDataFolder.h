#pragma once

#include "Tobrin/platform/DataFolder.h"

namespace tobrin::desktop {

// The user's data folder for the program: the generic data location + "/Tobrin".
class StandardDataFolder : public DataFolder {
public:
    StandardDataFolder();
};

} // namespace tobrin::desktop
