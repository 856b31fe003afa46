/*
 * Stores the key being configured and funnels each change through select(), which assigns before
 * it emits, so slots already read the new key.
 */
#include "Tobrin/studio_keyboard/KeySelection.h"

namespace tobrin {

KeySelection::KeySelection(std::optional<FKey> initial, QObject *parent)
    : QObject(parent)
    , m_key(initial)
{
}

void KeySelection::select(std::optional<FKey> key)
{
    if (key == m_key)
        return;
    m_key = key;
    Q_EMIT changed();
}

void KeySelection::toggle(FKey clicked) { select(m_key == clicked ? std::nullopt : std::optional(clicked)); }

} // namespace tobrin
