#pragma once

#include <QAbstractNativeEventFilter>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

namespace tobrin::x11 {

// Hears the changes of one property of the root window through the toolkit's own connection, which listens to the
// root window's properties anyway: a change then wakes the program once, not once on each connection. The program's
// own connection need not listen to the root window's properties, and with it every change of any of them (the
// window manager changes several at each activation) no longer wakes it.
// Main thread only.
class ToolkitRootProperty : public QAbstractNativeEventFilter {
public:
    // Calls changed on the loop's next turn after a change of the property, once for the changes that came together
    // (the window manager sets one property more than once in one go); none where the toolkit is not on the X server
    // whose root window this is, or does not listen to its properties.
    static std::unique_ptr<ToolkitRootProperty> watch(
        std::uint32_t root, std::uint32_t property, std::function<void()> changed);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    ToolkitRootProperty(std::uint32_t root, std::uint32_t property, std::function<void()> changed);

    std::uint32_t m_root;
    std::uint32_t m_property;
    std::function<void()> m_changed;
    // A zero timer, not a posted call: the turn then costs no wake of the loop's own.
    QTimer m_turn;
};

} // namespace tobrin::x11
