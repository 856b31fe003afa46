#include "Tobrin/platform/x11/X11Keyboard.h"

#include "Tobrin/platform/InputEvent.h"

#include <X11/XF86keysym.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <cstring>

namespace tobrin::x11 {

namespace {

// Letters, digits and punctuation by their position on the ANSI keyboard, then the editing, modifier, function,
// navigation and keypad keys.
const QList<KeyRow> kKeyRows = {
    { 0, XK_a, 0x04 },
    { 1, XK_s, 0x16 },
    { 2, XK_d, 0x07 },
    { 3, XK_f, 0x09 },
    { 4, XK_h, 0x0B },
    { 5, XK_g, 0x0A },
    { 6, XK_z, 0x1D },
    { 7, XK_x, 0x1B },
    { 8, XK_c, 0x06 },
    { 9, XK_v, 0x19 },
    { 11, XK_b, 0x05 },
    { 12, XK_q, 0x14 },
    { 13, XK_w, 0x1A },
    { 14, XK_e, 0x08 },
    { 15, XK_r, 0x15 },
    { 16, XK_y, 0x1C },
    { 17, XK_t, 0x17 },
    { 31, XK_o, 0x12 },
    { 32, XK_u, 0x18 },
    { 34, XK_i, 0x0C },
    { 35, XK_p, 0x13 },
    { 37, XK_l, 0x0F },
    { 38, XK_j, 0x0D },
    { 40, XK_k, 0x0E },
    { 45, XK_n, 0x11 },
    { 46, XK_m, 0x10 },
    { 18, XK_1, 0x1E },
    { 19, XK_2, 0x1F },
    { 20, XK_3, 0x20 },
    { 21, XK_4, 0x21 },
    { 23, XK_5, 0x22 },
    { 22, XK_6, 0x23 },
    { 26, XK_7, 0x24 },
    { 28, XK_8, 0x25 },
    { 25, XK_9, 0x26 },
    { 29, XK_0, 0x27 },
    { 24, XK_equal, 0x2E },
    { 27, XK_minus, 0x2D },
    { 30, XK_bracketright, 0x30 },
    { 33, XK_bracketleft, 0x2F },
    { 39, XK_apostrophe, 0x34 },
    { 41, XK_semicolon, 0x33 },
    { 42, XK_backslash, 0x31 },
    { 43, XK_comma, 0x36 },
    { 44, XK_slash, 0x38 },
    { 47, XK_period, 0x37 },
    { 50, XK_grave, 0x35 },
    // The key left of Z on ISO keyboards; found by its XKB name, since its keysym follows the layout.
    { 10, XK_section, 0x64 },
    { 36, XK_Return, 0x28 },
    { 48, XK_Tab, 0x2B },
    { 49, XK_space, 0x2C },
    { 51, XK_BackSpace, 0x2A },
    { 53, XK_Escape, 0x29 },
    { 55, XK_Control_L, 0 },
    { 54, XK_Super_R, 0xE7 },
    { 59, XK_Super_L, 0 },
    { 58, XK_Alt_L, 0 },
    { 61, XK_Alt_R, 0xE6 },
    { 56, XK_Shift_L, 0 },
    { 60, XK_Shift_R, 0 },
    { 57, XK_Caps_Lock, 0x39 },
    { 122, XK_F1, 0x3A },
    { 120, XK_F2, 0x3B },
    { 99, XK_F3, 0x3C },
    { 118, XK_F4, 0x3D },
    { 96, XK_F5, 0x3E },
    { 97, XK_F6, 0x3F },
    { 98, XK_F7, 0x40 },
    { 100, XK_F8, 0x41 },
    { 101, XK_F9, 0x42 },
    { 109, XK_F10, 0x43 },
    { 103, XK_F11, 0x44 },
    { 111, XK_F12, 0x45 },
    { 105, XK_F13, 0x68 },
    { 107, XK_F14, 0x69 },
    { 113, XK_F15, 0x6A },
    { 106, XK_F16, 0x6B },
    { 64, XK_F17, 0x6C },
    { 79, XK_F18, 0x6D },
    { 80, XK_F19, 0x6E },
    { 114, XK_Insert, 0x49 },
    { 115, XK_Home, 0x4A },
    { 116, XK_Prior, 0x4B },
    { 117, XK_Delete, 0x4C },
    { 119, XK_End, 0x4D },
    { 121, XK_Next, 0x4E },
    { 123, XK_Left, 0x50 },
    { 124, XK_Right, 0x4F },
    { 125, XK_Down, 0x51 },
    { 126, XK_Up, 0x52 },
    { 65, XK_KP_Decimal, 0x63 },
    { 67, XK_KP_Multiply, 0x55 },
    { 69, XK_KP_Add, 0x57 },
    { 75, XK_KP_Divide, 0x54 },
    { 76, XK_KP_Enter, 0x58 },
    { 78, XK_KP_Subtract, 0x56 },
    { 81, XK_KP_Equal, 0x67 },
    { 82, XK_KP_0, 0x62 },
    { 83, XK_KP_1, 0x59 },
    { 84, XK_KP_2, 0x5A },
    { 85, XK_KP_3, 0x5B },
    { 86, XK_KP_4, 0x5C },
    { 87, XK_KP_5, 0x5D },
    { 88, XK_KP_6, 0x5E },
    { 89, XK_KP_7, 0x5F },
    { 91, XK_KP_8, 0x60 },
    { 92, XK_KP_9, 0x61 },
};

// The core's next and previous (19, 20) are the same keys as 17 and 18 here; the first row of a keysym is the
// one reported.
const QList<MediaKeyRow> kMediaKeyRows = {
    { 0, XF86XK_AudioRaiseVolume, 0xE9 },
    { 1, XF86XK_AudioLowerVolume, 0xEA },
    { 2, XF86XK_MonBrightnessUp, 0x6F },
    { 3, XF86XK_MonBrightnessDown, 0x70 },
    { 7, XF86XK_AudioMute, 0xE2 },
    { 16, XF86XK_AudioPlay, 0xCD },
    { 17, XF86XK_AudioNext, 0xB5 },
    { 18, XF86XK_AudioPrev, 0xB6 },
    { 19, XF86XK_AudioNext, 0xB5 },
    { 20, XF86XK_AudioPrev, 0xB6 },
    { 21, XF86XK_KbdBrightnessUp, 0 },
    { 22, XF86XK_KbdBrightnessDown, 0 },
};

constexpr std::uint16_t kSectionMacKeyCode = 10;
constexpr std::uint32_t kKeyboardPage = 7;
constexpr std::uint32_t kConsumerPage = 12;
constexpr std::uint64_t kAlphaShift = 0x10000;

} // namespace

X11Keyboard::X11Keyboard(X11Connection &connection)
    : m_connection(connection)
{
    XkbSelectEvents(connection.display(), XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);
    m_listener = connection.addListener([this](XEvent &event) {
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            reload();
        }
    });
    reload();
}

X11Keyboard::~X11Keyboard() { m_connection.removeListener(m_listener); }

const QList<KeyRow> &X11Keyboard::keyRows() { return kKeyRows; }
const QList<MediaKeyRow> &X11Keyboard::mediaKeyRows() { return kMediaKeyRows; }

std::optional<XId> X11Keyboard::keysymForMacKeyCode(std::uint16_t macKeyCode)
{
    for (const KeyRow &row : kKeyRows) {
        if (row.macKeyCode == macKeyCode)
            return row.keysym;
    }
    return std::nullopt;
}

std::optional<std::uint16_t> X11Keyboard::macKeyCodeForKeysym(XId keysym)
{
    // AltGr layouts put ISO_Level3_Shift on the right Alt key.
    if (keysym == XK_ISO_Level3_Shift)
        keysym = XK_Alt_R;
    for (const KeyRow &row : kKeyRows) {
        if (row.keysym == keysym)
            return row.macKeyCode;
    }
    return std::nullopt;
}

std::optional<int> X11Keyboard::mediaKeyTypeForKeysym(XId keysym)
{
    for (const MediaKeyRow &row : kMediaKeyRows) {
        if (row.keysym == keysym)
            return row.keyType;
    }
    return std::nullopt;
}

std::optional<XId> X11Keyboard::keysymForMediaKeyType(int keyType)
{
    for (const MediaKeyRow &row : kMediaKeyRows) {
        if (row.keyType == keyType)
            return row.keysym;
    }
    return std::nullopt;
}

void X11Keyboard::reload()
{
    Display *dpy = m_connection.display();
    m_macByKeycode.clear();
    m_keycodeByMac.clear();
    m_mediaByKeycode.clear();
    m_keycodeByMedia.clear();
    int minKeycode = 8, maxKeycode = 255;
    XDisplayKeycodes(dpy, &minKeycode, &maxKeycode);
    for (int keycode = minKeycode; keycode <= maxKeycode; ++keycode) {
        const KeySym keysym = XkbKeycodeToKeysym(dpy, static_cast<KeyCode>(keycode), 0, 0);
        if (keysym == NoSymbol)
            continue;
        const auto code = static_cast<unsigned>(keycode);
        if (const auto mac = macKeyCodeForKeysym(keysym); mac && !m_keycodeByMac.contains(*mac)) {
            m_macByKeycode.insert(code, *mac);
            m_keycodeByMac.insert(*mac, code);
        } else if (const auto media = mediaKeyTypeForKeysym(keysym); media && !m_mediaByKeycode.contains(code)) {
            m_mediaByKeycode.insert(code, *media);
            for (const MediaKeyRow &row : kMediaKeyRows) {
                if (row.keysym == keysym && !m_keycodeByMedia.contains(row.keyType))
                    m_keycodeByMedia.insert(row.keyType, code);
            }
        }
    }
    // The ISO section key has no keysym of its own: its XKB name is LSGT.
    if (XkbDescPtr desc = XkbGetMap(dpy, 0, XkbUseCoreKbd)) {
        if (XkbGetNames(dpy, XkbKeyNamesMask, desc) == Success && desc->names && desc->names->keys) {
            for (int keycode = desc->min_key_code; keycode <= desc->max_key_code; ++keycode) {
                if (std::strncmp(desc->names->keys[keycode].name, "LSGT", XkbKeyNameLength) == 0) {
                    const auto code = static_cast<unsigned>(keycode);
                    m_macByKeycode.insert(code, kSectionMacKeyCode);
                    m_keycodeByMac.insert(kSectionMacKeyCode, code);
                }
            }
        }
        XkbFreeKeyboard(desc, 0, True);
    }

    m_modifierKeycodes.clear();
    m_altMask = m_superMask = m_numLockMask = 0;
    if (XModifierKeymap *map = XGetModifierMapping(dpy)) {
        for (int mod = 0; mod < 8; ++mod) {
            for (int i = 0; i < map->max_keypermod; ++i) {
                const KeyCode keycode = map->modifiermap[mod * map->max_keypermod + i];
                if (keycode == 0)
                    continue;
                const KeySym keysym = XkbKeycodeToKeysym(dpy, keycode, 0, 0);
                const unsigned mask = 1u << mod;
                // Lock keys toggle on each press, so letting one go and pressing it again is no round trip.
                if (mod == 1 || keysym == XK_Num_Lock) {
                    if (keysym == XK_Num_Lock)
                        m_numLockMask |= mask;
                    continue;
                }
                m_modifierKeycodes.append(keycode);
                if (mod < 3)
                    continue; // Shift and Control are fixed
                if (keysym == XK_Alt_L || keysym == XK_Alt_R || keysym == XK_Meta_L || keysym == XK_Meta_R)
                    m_altMask |= mask;
                else if (keysym == XK_Super_L || keysym == XK_Super_R)
                    m_superMask |= mask;
            }
        }
        XFreeModifiermap(map);
    }
    if (m_altMask == 0)
        m_altMask = Mod1Mask;
    if (m_superMask == 0)
        m_superMask = Mod4Mask;
}

std::optional<unsigned> X11Keyboard::keycodeForMac(std::uint16_t macKeyCode) const
{
    auto it = m_keycodeByMac.constFind(macKeyCode);
    return it == m_keycodeByMac.cend() ? std::nullopt : std::optional<unsigned>(*it);
}

std::optional<unsigned> X11Keyboard::keycodeForMediaKeyType(int keyType) const
{
    auto it = m_keycodeByMedia.constFind(keyType);
    return it == m_keycodeByMedia.cend() ? std::nullopt : std::optional<unsigned>(*it);
}

std::optional<std::uint16_t> X11Keyboard::macKeyCodeFor(unsigned keycode) const
{
    auto it = m_macByKeycode.constFind(keycode);
    return it == m_macByKeycode.cend() ? std::nullopt : std::optional<std::uint16_t>(*it);
}

std::optional<int> X11Keyboard::mediaKeyTypeFor(unsigned keycode) const
{
    auto it = m_mediaByKeycode.constFind(keycode);
    return it == m_mediaByKeycode.cend() ? std::nullopt : std::optional<int>(*it);
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> X11Keyboard::hidUsageFor(unsigned keycode) const
{
    if (const auto mac = macKeyCodeFor(keycode)) {
        for (const KeyRow &row : kKeyRows) {
            if (row.macKeyCode == *mac && row.hidUsage != 0)
                return std::pair { kKeyboardPage, row.hidUsage };
        }
    }
    if (const auto media = mediaKeyTypeFor(keycode)) {
        for (const MediaKeyRow &row : kMediaKeyRows) {
            if (row.keyType == *media && row.consumerUsage != 0)
                return std::pair { kConsumerPage, row.consumerUsage };
        }
    }
    return std::nullopt;
}

std::uint64_t X11Keyboard::flagsFromState(unsigned state) const
{
    std::uint64_t flags = 0;
    if (state & ShiftMask)
        flags |= ModifierFlag::shift;
    if (state & ControlMask)
        flags |= ModifierFlag::command;
    if (state & m_superMask)
        flags |= ModifierFlag::control;
    if (state & m_altMask)
        flags |= ModifierFlag::option;
    if (state & LockMask)
        flags |= kAlphaShift;
    return flags;
}

std::uint64_t X11Keyboard::ownFlag(std::uint16_t macKeyCode) const
{
    switch (macKeyCode) {
    case 54: // right Command, the right Super key
    case 55:
        return ModifierFlag::command;
    case 59:
        return ModifierFlag::control;
    case 58:
    case 61:
        return ModifierFlag::option;
    case 56:
    case 60:
        return ModifierFlag::shift;
    case 57:
        return kAlphaShift;
    default:
        return 0;
    }
}

unsigned X11Keyboard::stateFromFlags(std::uint64_t flags) const
{
    unsigned state = 0;
    if (flags & ModifierFlag::shift)
        state |= ShiftMask;
    if (flags & ModifierFlag::command)
        state |= ControlMask;
    if (flags & ModifierFlag::control)
        state |= m_superMask;
    if (flags & ModifierFlag::option)
        state |= m_altMask;
    return state;
}

QList<unsigned> X11Keyboard::heldModifierKeycodes() const
{
    char keys[32] = {};
    XQueryKeymap(m_connection.display(), keys);
    QList<unsigned> held;
    for (unsigned keycode : m_modifierKeycodes) {
        if (keycode < 256 && (keys[keycode / 8] & (1 << (keycode % 8))) && !held.contains(keycode))
            held.append(keycode);
    }
    return held;
}

std::optional<unsigned> X11Keyboard::modifierKeycode(std::uint64_t flag) const
{
    KeySym keysym = NoSymbol;
    if (flag == ModifierFlag::shift)
        keysym = XK_Shift_L;
    else if (flag == ModifierFlag::command)
        keysym = XK_Control_L;
    else if (flag == ModifierFlag::control)
        keysym = XK_Super_L;
    else if (flag == ModifierFlag::option)
        keysym = XK_Alt_L;
    if (keysym == NoSymbol)
        return std::nullopt;
    const KeyCode keycode = XKeysymToKeycode(m_connection.display(), keysym);
    return keycode == 0 ? std::nullopt : std::optional<unsigned>(keycode);
}

} // namespace tobrin::x11
