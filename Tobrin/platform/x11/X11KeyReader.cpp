/*
 * Turns an X keycode and its modifier state into the core's key code plus the text the key gives.
 * read() asks the keyboard's table first and returns nothing for a key without a row there;
 * otherwise it looks up a keysym and has charactersOf() make the text, which may be empty while
 * the key code still counts.
 */
#include "Tobrin/platform/x11/X11KeyReader.h"

#include "Tobrin/platform/x11/X11Keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace tobrin::x11 {

namespace {

// Keysyms of Unicode characters carry the code point under this bit.
constexpr XId kUnicodeKeysym = 0x01000000;

} // namespace

X11KeyReader::X11KeyReader(X11Connection &connection, const X11Keyboard &keyboard)
    : m_connection(connection)
    , m_keyboard(keyboard)
{
}

QString X11KeyReader::charactersOf(XId keysym)
{
    // Zero stands for no text: Return (0xff0d) matches neither branch, while 0x010020ac keeps its
    // low 24 bits, 0x20ac, the euro sign.
    char32_t codePoint = 0;
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
        codePoint = static_cast<char32_t>(keysym);
    else if ((keysym & 0xff000000) == kUnicodeKeysym)
        codePoint = static_cast<char32_t>(keysym & 0x00ffffff);
    if (codePoint == 0 || codePoint > 0x10ffff || !QChar::isPrint(codePoint))
        return {};
    return QString::fromUcs4(&codePoint, 1);
}

std::optional<NativeKeyReader::Reading> X11KeyReader::read(
    std::uint32_t nativeScanCode, std::uint32_t nativeModifiers, bool shift) const
{
    const std::optional<std::uint16_t> keyCode = m_keyboard.macKeyCodeFor(nativeScanCode);
    if (!keyCode)
        return std::nullopt;
    Display *dpy = m_connection.display();
    const auto keycode = static_cast<KeyCode>(nativeScanCode);
    // The core state carries the active group in bits 13 and 14.
    const unsigned group = (nativeModifiers >> 13) & 0x3u;
    const unsigned level = shift ? 1 : 0;
    KeySym keysym = XkbKeycodeToKeysym(dpy, keycode, static_cast<int>(group), static_cast<int>(level));
    // A key may have fewer groups or levels than asked for: the first group is tried next, then
    // its unshifted symbol.
    if (keysym == NoSymbol && group != 0)
        keysym = XkbKeycodeToKeysym(dpy, keycode, 0, static_cast<int>(level));
    if (keysym == NoSymbol && level != 0)
        keysym = XkbKeycodeToKeysym(dpy, keycode, 0, 0);
    return Reading { .keyCode = *keyCode, .characters = charactersOf(keysym) };
}

} // namespace tobrin::x11
