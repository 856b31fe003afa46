#include "Tobrin/platform/x11/X11Keyboard.h"

#include "Tobrin/platform/InputEvent.h"

#include <X11/XF86keysym.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <tuple>

namespace tobrin::x11 {

namespace {

// Letters, digits and punctuation by their position on the ANSI keyboard, then the editing, modifier, function,
// navigation and keypad keys.
const QList<KeyRow> kKeyRows = {
    { 0, "AC01", 0x04 },
    { 1, "AC02", 0x16 },
    { 2, "AC03", 0x07 },
    { 3, "AC04", 0x09 },
    { 4, "AC06", 0x0B },
    { 5, "AC05", 0x0A },
    { 6, "AB01", 0x1D },
    { 7, "AB02", 0x1B },
    { 8, "AB03", 0x06 },
    { 9, "AB04", 0x19 },
    { 11, "AB05", 0x05 },
    { 12, "AD01", 0x14 },
    { 13, "AD02", 0x1A },
    { 14, "AD03", 0x08 },
    { 15, "AD04", 0x15 },
    { 16, "AD06", 0x1C },
    { 17, "AD05", 0x17 },
    { 31, "AD09", 0x12 },
    { 32, "AD07", 0x18 },
    { 34, "AD08", 0x0C },
    { 35, "AD10", 0x13 },
    { 37, "AC09", 0x0F },
    { 38, "AC07", 0x0D },
    { 40, "AC08", 0x0E },
    { 45, "AB06", 0x11 },
    { 46, "AB07", 0x10 },
    { 18, "AE01", 0x1E },
    { 19, "AE02", 0x1F },
    { 20, "AE03", 0x20 },
    { 21, "AE04", 0x21 },
    { 23, "AE05", 0x22 },
    { 22, "AE06", 0x23 },
    { 26, "AE07", 0x24 },
    { 28, "AE08", 0x25 },
    { 25, "AE09", 0x26 },
    { 29, "AE10", 0x27 },
    { 24, "AE12", 0x2E },
    { 27, "AE11", 0x2D },
    { 30, "AD12", 0x30 },
    { 33, "AD11", 0x2F },
    { 39, "AC11", 0x34 },
    { 41, "AC10", 0x33 },
    { 42, "BKSL", 0x31 },
    { 43, "AB08", 0x36 },
    { 44, "AB10", 0x38 },
    { 47, "AB09", 0x37 },
    { 50, "TLDE", 0x35 },
    // The key left of Z on ISO keyboards; found by its XKB name, since its keysym follows the layout.
    { 10, "LSGT", 0x64 },
    { 36, "RTRN", 0x28 },
    { 48, "TAB", 0x2B },
    { 49, "SPCE", 0x2C },
    { 51, "BKSP", 0x2A },
    { 53, "ESC", 0x29 },
    { 55, "LCTL", 0 },
    { 54, "RWIN", 0xE7 },
    { 59, "LWIN", 0 },
    { 58, "LALT", 0 },
    { 61, "RALT", 0xE6 },
    { 56, "LFSH", 0 },
    { 60, "RTSH", 0 },
    { 57, "CAPS", 0x39 },
    { 122, "FK01", 0x3A },
    { 120, "FK02", 0x3B },
    { 99, "FK03", 0x3C },
    { 118, "FK04", 0x3D },
    { 96, "FK05", 0x3E },
    { 97, "FK06", 0x3F },
    { 98, "FK07", 0x40 },
    { 100, "FK08", 0x41 },
    { 101, "FK09", 0x42 },
    { 109, "FK10", 0x43 },
    { 103, "FK11", 0x44 },
    { 111, "FK12", 0x45 },
    { 105, "FK13", 0x68 },
    { 107, "FK14", 0x69 },
    { 113, "FK15", 0x6A },
    { 106, "FK16", 0x6B },
    { 64, "FK17", 0x6C },
    { 79, "FK18", 0x6D },
    { 80, "FK19", 0x6E },
    { 114, "INS", 0x49 },
    { 115, "HOME", 0x4A },
    { 116, "PGUP", 0x4B },
    { 117, "DELE", 0x4C },
    { 119, "END", 0x4D },
    { 121, "PGDN", 0x4E },
    { 123, "LEFT", 0x50 },
    { 124, "RGHT", 0x4F },
    { 125, "DOWN", 0x51 },
    { 126, "UP", 0x52 },
    { 65, "KPDL", 0x63 },
    { 67, "KPMU", 0x55 },
    { 69, "KPAD", 0x57 },
    { 75, "KPDV", 0x54 },
    { 76, "KPEN", 0x58 },
    { 78, "KPSU", 0x56 },
    { 81, "KPEQ", 0x67 },
    { 82, "KP0", 0x62 },
    { 83, "KP1", 0x59 },
    { 84, "KP2", 0x5A },
    { 85, "KP3", 0x5B },
    { 86, "KP4", 0x5C },
    { 87, "KP5", 0x5D },
    { 88, "KP6", 0x5E },
    { 89, "KP7", 0x5F },
    { 91, "KP8", 0x60 },
    { 92, "KP9", 0x61 },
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

// An XKB key name (at most four characters, the rest zero) as one number, so that a keymap's names are found in
// the table at once: the server announces a new keyboard, and the keymap is read again, on every switch between the
// user's keyboard and the XTest keyboard the program types on.
std::uint32_t nameNumber(const char *name)
{
    static_assert(XkbKeyNameLength == sizeof(std::uint32_t));
    char padded[XkbKeyNameLength] = {};
    std::memcpy(padded, name, strnlen(name, XkbKeyNameLength));
    std::uint32_t number = 0;
    std::memcpy(&number, padded, sizeof number);
    return number;
}

const QHash<std::uint32_t, std::uint16_t> &macKeyCodesByName()
{
    static const QHash<std::uint32_t, std::uint16_t> byName = [] {
        QHash<std::uint32_t, std::uint16_t> names;
        for (const KeyRow &row : kKeyRows)
            names.insert(nameNumber(row.xkbName), row.macKeyCode);
        return names;
    }();
    return byName;
}

constexpr std::uint32_t kKeyboardPage = 7;
constexpr std::uint32_t kConsumerPage = 12;
constexpr std::uint64_t kAlphaShift = 0x10000;
// A bound press brings two or three such announcements within the moment it is held: one reading covers them.
constexpr std::chrono::milliseconds kNewKeyboardCheckDelay { 250 };

} // namespace

X11Keyboard::X11Keyboard(X11Connection &connection)
    : m_connection(connection)
{
    Display *dpy = connection.display();
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(dpy, &opcode, &m_xkbEventBase, &error, &major, &minor)) {
        constexpr unsigned long changes = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
        XkbSelectEvents(dpy, XkbUseCoreKbd, changes, changes);
    } else {
        m_xkbEventBase = -1;
    }
    m_newKeyboardCheck.setSingleShot(true);
    m_newKeyboardCheck.setInterval(kNewKeyboardCheckDelay);
    QObject::connect(&m_newKeyboardCheck, &QTimer::timeout, [this] {
        reloadIfRenamed();
        if (!m_devicesAlike)
            m_devicesAlike = devicesAlike();
    });
    m_listener = connection.addListener([this](XEvent &event) {
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            if (event.xmapping.request != MappingPointer)
                reload();
        } else if (m_xkbEventBase >= 0 && event.type == m_xkbEventBase) {
            const auto &xkb = reinterpret_cast<const XkbEvent &>(event);
            if (m_devices.contains(static_cast<unsigned>(xkb.any.device))) {
                // A device's own keymap changed: a switch to it may bring another.
                m_devicesAlike.reset();
                checkSoon();
            } else if (xkb.any.xkb_type == XkbNewKeyboardNotify) {
                // A new keyboard is announced also when keys merely come from another device than the last ones,
                // as when the program types through XTest right after the user's press and the user's next key
                // comes. While every device holds the keymap read, such a switch moves no key; else a keymap of
                // the same parts is the same keymap, and one request tells.
                if (m_devicesAlike != true)
                    checkSoon();
            } else if (xkb.any.xkb_type == XkbMapNotify) {
                reload();
            }
        } else if (event.type == GenericEvent && m_connection.xinputOpcode() == event.xcookie.extension
            && event.xcookie.evtype == XI_HierarchyChanged) {
            // A keyboard plugged in may bring a keymap of its own.
            m_devicesAlike.reset();
            checkSoon();
        }
    });
    reload();
    if (connection.xinputOpcode() && m_xkbEventBase >= 0) {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_HierarchyChanged);
        XIEventMask mask { XIAllDevices, static_cast<int>(sizeof bits), bits };
        XISelectEvents(dpy, connection.root(), &mask, 1);
        m_devicesAlike = devicesAlike();
    }
}

void X11Keyboard::checkSoon()
{
    // Asked once for the announcements of a moment, off the key's way; a timer started earlier is not put off, so
    // that steady typing is not left unchecked.
    if (!m_newKeyboardCheck.isActive())
        m_newKeyboardCheck.start();
}

bool X11Keyboard::devicesAlike()
{
    Display *dpy = m_connection.display();
    m_devices.clear();
    int count = 0;
    XIDeviceInfo *devices = XIQueryDevice(dpy, XIAllDevices, &count);
    if (!devices)
        return false;
    for (int i = 0; i < count; ++i) {
        if (devices[i].use == XISlaveKeyboard)
            m_devices.insert(static_cast<unsigned>(devices[i].deviceid));
    }
    XIFreeDeviceInfo(devices);
    // Each device's own changes are heard before its keymap is read, so that the answer holds until one comes.
    constexpr unsigned long changes = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    for (unsigned id : std::as_const(m_devices))
        XkbSelectEvents(dpy, id, changes, changes);
    if (m_connection.sync() > 0)
        return false;
    return std::all_of(
        m_devices.cbegin(), m_devices.cend(), [this](unsigned id) { return keymapNames(id) == m_keymapNames; });
}

X11Keyboard::~X11Keyboard() { m_connection.removeListener(m_listener); }

const QList<KeyRow> &X11Keyboard::keyRows() { return kKeyRows; }
const QList<MediaKeyRow> &X11Keyboard::mediaKeyRows() { return kMediaKeyRows; }

std::optional<QByteArray> X11Keyboard::xkbNameForMacKeyCode(std::uint16_t macKeyCode)
{
    for (const KeyRow &row : kKeyRows) {
        if (row.macKeyCode == macKeyCode)
            return QByteArray(row.xkbName);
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

X11Keyboard::KeymapNames X11Keyboard::keymapNames(unsigned device) const
{
    KeymapNames names {};
    XkbDescPtr desc = XkbAllocKeyboard();
    if (!desc)
        return names;
    desc->device_spec = device;
    constexpr unsigned parts
        = XkbKeycodesNameMask | XkbTypesNameMask | XkbCompatNameMask | XkbSymbolsNameMask | XkbPhysSymbolsNameMask;
    if (XkbGetNames(m_connection.display(), parts, desc) == Success && desc->names)
        names = { desc->names->keycodes, desc->names->types, desc->names->compat, desc->names->symbols,
            desc->names->phys_symbols };
    XkbFreeKeyboard(desc, 0, True);
    return names;
}

void X11Keyboard::reloadIfRenamed()
{
    if (keymapNames() != m_keymapNames)
        reload();
}

void X11Keyboard::reload()
{
    m_newKeyboardCheck.stop();
    const KeymapNames namesBefore = m_keymapNames;
    m_keymapNames = keymapNames();
    // The devices were compared with the keymap before: the next announcement is checked.
    if (m_keymapNames != namesBefore)
        m_devicesAlike.reset();
    const auto followedByGrabs = [this] {
        return std::tuple(
            m_keycodeByMac, m_keycodeByMedia, m_maskByModifierKeycode, m_altMask, m_superMask, m_lockMask);
    };
    const auto before = followedByGrabs();
    Display *dpy = m_connection.display();
    m_macByKeycode.clear();
    m_keycodeByMac.clear();
    m_mediaByKeycode.clear();
    m_keycodeByMedia.clear();
    // The program's keys are physical keys, found by name whatever symbols the layout puts on them.
    if (XkbDescPtr desc = XkbGetMap(dpy, 0, XkbUseCoreKbd)) {
        if (XkbGetNames(dpy, XkbKeyNamesMask, desc) == Success && desc->names && desc->names->keys) {
            const QHash<std::uint32_t, std::uint16_t> &byName = macKeyCodesByName();
            for (int keycode = desc->min_key_code; keycode <= desc->max_key_code; ++keycode) {
                const auto row = byName.constFind(nameNumber(desc->names->keys[keycode].name));
                if (row != byName.cend() && !m_keycodeByMac.contains(*row)) {
                    const auto code = static_cast<unsigned>(keycode);
                    m_macByKeycode.insert(code, *row);
                    m_keycodeByMac.insert(*row, code);
                }
            }
        }
        XkbFreeKeyboard(desc, 0, True);
    }
    // Media keys are named by their function: the symbol the layout gives them.
    int minKeycode = 8, maxKeycode = 255;
    XDisplayKeycodes(dpy, &minKeycode, &maxKeycode);
    for (int keycode = minKeycode; keycode <= maxKeycode; ++keycode) {
        const auto code = static_cast<unsigned>(keycode);
        const KeySym keysym = XkbKeycodeToKeysym(dpy, static_cast<KeyCode>(keycode), 0, 0);
        if (keysym == NoSymbol || m_macByKeycode.contains(code))
            continue;
        if (const auto media = mediaKeyTypeForKeysym(keysym); media && !m_mediaByKeycode.contains(code)) {
            m_mediaByKeycode.insert(code, *media);
            for (const MediaKeyRow &row : kMediaKeyRows) {
                if (row.keysym == keysym && !m_keycodeByMedia.contains(row.keyType))
                    m_keycodeByMedia.insert(row.keyType, code);
            }
        }
    }

    m_modifierKeycodes.clear();
    m_maskByModifierKeycode.clear();
    m_altMask = m_superMask = m_heldModifierMask = 0;
    ModifierKeysyms modifierKeysyms;
    if (XModifierKeymap *map = XGetModifierMapping(dpy)) {
        for (int mod = 0; mod < 8; ++mod) {
            for (int i = 0; i < map->max_keypermod; ++i) {
                const KeyCode keycode = map->modifiermap[mod * map->max_keypermod + i];
                if (keycode == 0)
                    continue;
                const KeySym keysym = XkbKeycodeToKeysym(dpy, keycode, 0, 0);
                modifierKeysyms[static_cast<std::size_t>(mod)].append(keysym);
                const unsigned mask = 1u << mod;
                // Lock keys toggle on each press, so letting one go and pressing it again is no round trip.
                if (mod == 1 || keysym == XK_Num_Lock)
                    continue;
                m_modifierKeycodes.append(keycode);
                m_maskByModifierKeycode[keycode] |= mask;
                m_heldModifierMask |= mask;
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
    m_lockMask = lockMaskOf(modifierKeysyms);
    if (m_altMask == 0)
        m_altMask = Mod1Mask;
    if (m_superMask == 0)
        m_superMask = Mod4Mask;
    // Read here rather than per stroke: after a new keyboard is announced the first lookup of a key asks the server.
    m_keycodeByModifierFlag.clear();
    for (const auto &[flag, keysym] :
        { std::pair { ModifierFlag::shift, XK_Shift_L }, std::pair { ModifierFlag::command, XK_Control_L },
            std::pair { ModifierFlag::control, XK_Super_L }, std::pair { ModifierFlag::option, XK_Alt_L } }) {
        if (const KeyCode keycode = XKeysymToKeycode(dpy, keysym); keycode != 0)
            m_keycodeByModifierFlag.insert(flag, keycode);
    }
    // The server announces a new keyboard also when keys merely come from another device with the same keymap, as
    // when the program types through XTest right after the user's press: then no key moved.
    if (m_changed && followedByGrabs() != before)
        m_changed();
}

unsigned X11Keyboard::lockMaskOf(const ModifierKeysyms &modifiers)
{
    // A keymap without a Caps Lock key never sets Lock, one without a Num Lock key no modifier for it.
    unsigned mask = modifiers[1].isEmpty() ? 0 : unsigned { LockMask };
    for (std::size_t mod = 0; mod < modifiers.size(); ++mod) {
        if (modifiers[mod].contains(XK_Num_Lock))
            mask |= 1u << mod;
    }
    return mask;
}

QList<unsigned> X11Keyboard::withEveryLockCombination(unsigned state, unsigned lockMask)
{
    const unsigned locks = lockMask & ~state;
    QList<unsigned> states;
    // Every subset of the lock bits, counting up from none.
    for (unsigned extra = 0;; extra = (extra - locks) & locks) {
        states.append(state | extra);
        if (extra == locks)
            break;
    }
    return states;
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
    auto it = m_keycodeByModifierFlag.constFind(flag);
    return it == m_keycodeByModifierFlag.cend() ? std::nullopt : std::optional<unsigned>(*it);
}

} // namespace tobrin::x11
