#pragma once

#include "Tobrin/platform/x11/X11Connection.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace tobrin::x11 {

// One row of the translation between the core's macOS virtual key codes and the physical keys, named as the
// server's keymap names them (XKB key names), with the HID usage the key reports on the raw road. A key is the
// same key whatever symbol the layout gives it. The core's Command is Control here, its Control is Super, Option
// is Alt; the right Super key is the physical right Command key.
struct KeyRow {
    std::uint16_t macKeyCode;
    const char *xkbName;
    std::uint32_t hidUsage; // keyboard page (7); 0 when the core has no use for it
};

// One media key: the core's system-defined key type, its XF86 keysym and its consumer-page usage.
struct MediaKeyRow {
    int keyType;
    XId keysym;
    std::uint32_t consumerUsage;
};

// The keyboard as the core sees it: translation both ways through one table, the modifier masks of the current
// keyboard mapping, and the modifier keys held now. Reloads the mapping when the server announces a new one (a
// changed mapping or another keyboard or layout) and tells its listener when keys or modifiers moved.
class X11Keyboard {
public:
    explicit X11Keyboard(X11Connection &connection);
    ~X11Keyboard();

    // The table rows; every macOS code and key name appears once.
    static const QList<KeyRow> &keyRows();
    static const QList<MediaKeyRow> &mediaKeyRows();
    static std::optional<QByteArray> xkbNameForMacKeyCode(std::uint16_t macKeyCode);
    static std::optional<int> mediaKeyTypeForKeysym(XId keysym);
    static std::optional<XId> keysymForMediaKeyType(int keyType);

    // Called after a reload of the mapping in which keys or modifiers moved, when keycodes may stand for other keys.
    void setChangeListener(std::function<void()> listener) { m_changed = std::move(listener); }

    // The key the X keyboard has for the code; none when the keyboard has no such key.
    std::optional<unsigned> keycodeForMac(std::uint16_t macKeyCode) const;
    std::optional<unsigned> keycodeForMediaKeyType(int keyType) const;
    std::optional<std::uint16_t> macKeyCodeFor(unsigned keycode) const;
    std::optional<int> mediaKeyTypeFor(unsigned keycode) const;
    // Page and usage of the key on the raw road: keyboard page 7 or consumer page 12.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> hidUsageFor(unsigned keycode) const;

    // The macOS flag word of an X modifier state; the core's modifier bit a modifier key itself stands for.
    std::uint64_t flagsFromState(unsigned state) const;
    std::uint64_t ownFlag(std::uint16_t macKeyCode) const;
    // The X modifier mask of a macOS flag word (unknown bits are dropped).
    unsigned stateFromFlags(std::uint64_t flags) const;
    // The lock modifiers of the keymap (Caps Lock, Num Lock), which a grab must accept in every combination.
    unsigned lockMask() const { return m_lockMask; }
    // The keysyms of the keys on each of the eight modifiers, as the modifier mapping lists them.
    using ModifierKeysyms = std::array<QList<XId>, 8>;
    // The lock modifiers of a mapping: Lock when some key sets it, and the modifier of each Num_Lock key.
    static unsigned lockMaskOf(const ModifierKeysyms &modifiers);
    // The states to grab a key in so that it is taken with exactly this state, whichever locks are on: one per
    // combination of the lock bits, the state itself first.
    static QList<unsigned> withEveryLockCombination(unsigned state, unsigned lockMask);

    // Modifier keys held down now (by anyone), the lock keys left out.
    QList<unsigned> heldModifierKeycodes() const;
    // The X modifier bits that some held modifier key sets (the lock keys left out): a state without any of them
    // has no modifier key down.
    unsigned heldModifierMask() const { return m_heldModifierMask; }
    // The X modifier bit a key sets while held; 0 for other keys and the lock keys.
    unsigned modifierMaskOf(unsigned keycode) const { return m_maskByModifierKeycode.value(keycode, 0); }
    // The keycode that presses the flag's modifier (Control_L for Command and so on).
    std::optional<unsigned> modifierKeycode(std::uint64_t flag) const;

private:
    // The names of the keymap's parts (keycodes, types, compatibility, symbols); all none when they cannot be read.
    using KeymapNames = std::array<XId, 5>;
    // Of the core keyboard, or of one device.
    KeymapNames keymapNames(unsigned device = 0x100 /* XkbUseCoreKbd */) const;
    void reload();
    // Reloads when the keymap's parts are not those read last.
    void reloadIfRenamed();
    // Reads the keymap's names soon, once for the announcements of a moment.
    void checkSoon();
    // Whether every keyboard device holds a keymap of the parts read last; listens to each one's own changes.
    bool devicesAlike();

    X11Connection &m_connection;
    int m_listener = 0;
    int m_xkbEventBase = -1;
    KeymapNames m_keymapNames {};
    // A new keyboard announced: its keymap's names are read once the announcements of a moment are in.
    QTimer m_newKeyboardCheck;
    // The keyboard devices, and whether each held the keymap read last when asked (none until asked again after a
    // change): a switch between them moves no key then.
    QSet<unsigned> m_devices;
    std::optional<bool> m_devicesAlike;
    std::function<void()> m_changed;
    QHash<unsigned, std::uint16_t> m_macByKeycode;
    QHash<std::uint16_t, unsigned> m_keycodeByMac;
    QHash<unsigned, int> m_mediaByKeycode;
    QHash<int, unsigned> m_keycodeByMedia;
    QList<unsigned> m_modifierKeycodes;
    QHash<unsigned, unsigned> m_maskByModifierKeycode;
    QHash<std::uint64_t, unsigned> m_keycodeByModifierFlag;
    unsigned m_altMask = 0;
    unsigned m_superMask = 0;
    unsigned m_lockMask = 0;
    unsigned m_heldModifierMask = 0;
};

} // namespace tobrin::x11
