#pragma once

namespace tobrin {

// One floating panel (the clipboard history, the scratchpad or the actions ring), as the executor drives it.
class FloatingPanelService {
public:
    virtual ~FloatingPanelService() = default;

    // True from show() until the fade-out started by hide() has finished; unchanged when the system hides the
    // panel for another reason.
    virtual bool isVisible() const = 0;
    // Brings the panel up, activates the program and sets isVisible at once.
    virtual void show() = 0;
    // Fades a shown panel out and clears isVisible when the fade ends; does nothing when isVisible is false.
    virtual void hide() = 0;
};

} // namespace tobrin
