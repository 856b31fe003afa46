#pragma once

#include "Tobrin/studio_keyboard/KeyLook.h"

#include <QSizeF>

namespace tobrin {

// The binding shown on a customized key: its action's title and symbol name.
struct BoundAction {
    QString title {};
    QString icon {};
};

// Turns a key's state into its look. Pure: the same key, state, binding, backlight level and size always give the
// same look, so nothing is kept per key between redraws.
class KeyStyleResolver {
public:
    // `backlight` is the drawn backlight level; a level that is no number counts as 0. `binding` is read only while
    // the key is customized. `size` is the key's resting size.
    static KeyLook resolve(
        const StudioKey &key, const KeyState &state, const BoundAction &binding, double backlight, QSizeF size);

    // The accent of a customizable key: mint while its binding is live, orange while paused.
    static Srgb accent(bool active);
};

} // namespace tobrin
