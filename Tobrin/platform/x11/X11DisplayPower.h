#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tobrin::x11 {

// Turns the displays off through the server's power-management extension, on a short connection of its own so
// that any thread may call it.
class X11DisplayPower {
public:
    // The server on the display (empty: $DISPLAY).
    explicit X11DisplayPower(QByteArray displayName = {});

    // Forces every display of the server off now; none on success, else why not.
    std::optional<QString> sleepDisplays() const;
    // Whether the server reports its displays off (false also when it cannot be asked).
    bool displaysAreOff() const;

private:
    QByteArray m_displayName;
};

} // namespace tobrin::x11
