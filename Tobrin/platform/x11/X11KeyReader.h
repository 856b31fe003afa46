#pragma once

#include "Tobrin/platform/NativeKeyReader.h"
#include "Tobrin/platform/x11/X11Connection.h"

namespace tobrin::x11 {

class X11Keyboard;

// Reads the keys the program's own windows receive: the X keycode becomes the core's key code through the
// keyboard's one translation table, and the characters come from the key's symbol in the active group at the
// shift level (Control and the other modifiers never turn them into control characters).
class X11KeyReader : public NativeKeyReader {
public:
    X11KeyReader(X11Connection &connection, const X11Keyboard &keyboard);

    std::optional<Reading> read(std::uint32_t nativeScanCode, std::uint32_t nativeModifiers, bool shift) const override;

    // The text a keysym stands for: Latin-1 and Unicode keysyms that are printable; empty for every other one.
    static QString charactersOf(XId keysym);

private:
    X11Connection &m_connection;
    const X11Keyboard &m_keyboard;
};

} // namespace tobrin::x11
