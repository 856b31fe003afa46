#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QList>

#include <cstdint>

struct xcb_connection_t;

namespace tobrin::x11 {

class X11Connection;

// The toolkit's own connection selects the device-change events of every input device, but it uses only those of
// pointers: a pointer that starts moving may scroll from other positions. A keyboard's come at every switch between
// the user's keyboard and the XTest keyboard the program types on, twice per bound press, and each wakes the
// toolkit's event thread and the main thread for nothing. So the toolkit hears the device changes of pointers only,
// named one by one, chosen anew whenever devices come or go; the rest of its selection stays as it made it.
// Does nothing where the toolkit does not select them. Main thread only.
class ToolkitDeviceChanges : public QAbstractNativeEventFilter {
public:
    // The devices are read on the program's own connection.
    explicit ToolkitDeviceChanges(X11Connection &connection);
    // The toolkit's selection as it made it.
    ~ToolkitDeviceChanges() override;

    ToolkitDeviceChanges(const ToolkitDeviceChanges &) = delete;
    ToolkitDeviceChanges &operator=(const ToolkitDeviceChanges &) = delete;

    // The devices whose changes the toolkit hears now; empty while it hears every device's (or none).
    const QList<std::uint16_t> &heardDevices() const { return m_pointers; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // Selects the changes of the pointers there are now; with `restore`, the toolkit's own selection.
    void select(bool restore);

    X11Connection &m_connection;
    xcb_connection_t *m_toolkit = nullptr;
    std::uint8_t m_xiOpcode = 0;
    std::uint32_t m_root = 0;
    // The toolkit's selection for every device, as it made it.
    std::uint32_t m_toolkitMask = 0;
    QList<std::uint16_t> m_pointers;
};

} // namespace tobrin::x11
