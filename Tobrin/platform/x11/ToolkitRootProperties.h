#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

namespace tobrin::x11 {

// Hears the changes of some properties of the root window through the toolkit's own connection, which listens to the
// root window's properties anyway: a change then wakes the program once, not once on each connection. The program's
// own connection need not listen to the root window's properties, and with it every change of any of them (the
// window manager changes several at each activation) no longer wakes it.
// Main thread only.
class ToolkitRootProperties : public QAbstractNativeEventFilter {
public:
    // Which of the properties changed, each once, in the order of their first change.
    using Changed = std::function<void(const QList<std::uint32_t> &properties)>;

    // Calls changed on the loop's next turn after a change of the properties, once for the changes that came
    // together (the window manager sets one property more than once in one go); null where the toolkit is not on the
    // X server whose root window this is, or does not listen to its properties.
    static std::unique_ptr<ToolkitRootProperties> watch(
        std::uint32_t root, QList<std::uint32_t> properties, Changed changed);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    ToolkitRootProperties(std::uint32_t root, QList<std::uint32_t> properties, Changed changed);

    std::uint32_t m_root;
    QList<std::uint32_t> m_properties;
    Changed m_changed;
    QList<std::uint32_t> m_pending;
    // A zero timer, not a posted call: the turn then costs no wake of the loop's own.
    QTimer m_turn;
};

} // namespace tobrin::x11
