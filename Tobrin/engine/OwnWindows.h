#pragma once

#include "Tobrin/platform/ApplicationShell.h"

#include <optional>

namespace tobrin {

// The program's own windows, as the application layer knows them: what minimising takes while the program is in
// front. The program, the scenario runner and the tests each give theirs to the engine.
class OwnWindows {
public:
    virtual ~OwnWindows() = default;

    // The studio window while it exists.
    virtual std::optional<ApplicationShell::WindowId> studioWindow() const = 0;
    // The window that has the keyboard focus.
    virtual std::optional<ApplicationShell::WindowId> keyWindow() const = 0;
    // Sends the window to the Dock.
    virtual void miniaturize(ApplicationShell::WindowId id) = 0;
};

} // namespace tobrin
