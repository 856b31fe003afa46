#pragma once

namespace tobrin {

// The studio window as the engine sees it.
class StudioWindowService {
public:
    virtual ~StudioWindowService() = default;

    // Shows the studio window and brings the program to the front.
    virtual void openStudioWindow() = 0;
    // True while the studio window is meant to be on screen.
    virtual bool isStudioWindowVisible() const = 0;
    // True while the summon shortcut opens the studio window.
    virtual bool isGlobalSummonShortcutEnabled() const = 0;
};

} // namespace tobrin
