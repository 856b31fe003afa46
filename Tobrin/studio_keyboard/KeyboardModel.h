#pragma once

#include "Tobrin/model/FKey.h"
#include "Tobrin/studio_keyboard/ChassisLook.h"
#include "Tobrin/studio_keyboard/KeyLook.h"
#include "Tobrin/studio_keyboard/KeyStyleResolver.h"
#include "Tobrin/studio_keyboard/KeyboardGeometry.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace tobrin {

class KeyProfile;
class KeySelection;
class KeyboardTactileEngine;

// Everything the drawn studio keyboard shows, in numbers and words: the geometry, each key's state, look and
// tooltip, the callout over the selected F-key, and what a click or the pointer does. The widget only reads it,
// forwards clicks and hovering, and repaints on changed(). The selection is the host's; the model reads it and a
// click toggles it there. Main thread only.
class KeyboardModel : public QObject {
    Q_OBJECT

public:
    KeyboardModel(
        const KeyProfile &profile, KeyboardTactileEngine &engine, KeySelection &selection, QObject *parent = nullptr);

    const KeyboardGeometry &geometry() const { return m_geometry; }
    // The host offers a width; the keyboard grows into it and never shrinks.
    void offerWidth(double width);

    const std::optional<FKey> &selectedKey() const;
    const std::optional<QString> &hoveredKeyId() const { return m_hoveredKeyId; }

    KeyState state(int keyIndex) const;
    BoundAction boundAction(int keyIndex) const;
    KeyLook look(int keyIndex) const;
    // The looks of every key, in table order: the work of one full repaint before painting.
    void resolveLooks(std::span<KeyLook, kStudioKeyCount> out) const;
    ChassisLook chassisLook() const;
    // Plain text; empty for the keys that have none (the space bar, Touch ID).
    QString tooltip(int keyIndex) const;
    // The F-key that shows the callout (the selected one), with its lines; none while no F-key is selected.
    std::optional<int> calloutKey() const;
    QStringList calloutLines() const;

    // A click: the key's press goes to the tactile engine with the click asked for; a customizable key is then
    // selected, or deselected when it was the selected one. The picture changes once for both.
    void click(int keyIndex);
    // The pointer entered a key; leaving any key clears the hover, whichever key it names.
    void hoverEnter(int keyIndex);
    void hoverLeave();

Q_SIGNALS:
    // Something the picture shows changed: a press, the backlight, the hover, the selection, a binding or switch.
    void changed();

private:
    void notify();

    const KeyProfile &m_profile;
    KeyboardTactileEngine &m_engine;
    KeyboardGeometry m_geometry;
    KeySelection &m_selection;
    std::optional<QString> m_hoveredKeyId;
    // While a click runs, its press and selection make one change, told at its end.
    bool m_batching = false;
    bool m_pending = false;
};

} // namespace tobrin
