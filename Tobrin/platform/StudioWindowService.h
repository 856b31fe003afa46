#pragma once

#include <cstdint>
#include <functional>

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

    using ObserverId = std::uint64_t;
    // Calls the observer on the main thread after the window was shown or hidden or the summon switch was set; the
    // id removes it.
    virtual ObserverId addChangeObserver(std::function<void()> observer) = 0;
    // Stops calling the observer; unknown ids are ignored.
    virtual void removeChangeObserver(ObserverId id) = 0;
};

} // namespace tobrin
