#pragma once

#include <QString>
#include <QUuid>

#include <cstdint>

namespace tobrin {

// One recorded key combination: a macOS virtual key code with its modifiers and the text shown for the key.
struct CustomShortcut {
    QUuid id {};
    bool command = false;
    bool option = false;
    bool control = false;
    bool shift = false;
    std::uint16_t keyCode = 0;
    // As recorded; upper-cased only when shown.
    QString keyDisplay {};

    // True when the shortcut names a key (a key code other than 0 or a key text); one without a key is never played.
    bool hasKey() const { return keyCode != 0 || !keyDisplay.isEmpty(); }
    // The modifier symbols in the order ⌃ ⌥ ⇧ ⌘, then the key text in upper case, joined by single spaces.
    QString displayString() const;

    friend bool operator==(const CustomShortcut &, const CustomShortcut &) = default;
};

} // namespace tobrin
