/*
 * Brings the profile, the tactile engine, the selection, the hovered key and the geometry together
 * into what the drawn keyboard shows, and turns clicks and hovers into changes of them. look()
 * builds a KeyState, adds the bound action of a customized key and passes both to
 * KeyStyleResolver, computing afresh on each call. Signals from the sources end in notify(), which
 * emits changed() at once or, during a click, holds it back for a single emission.
 */
#include "Tobrin/studio_keyboard/KeyboardModel.h"

#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/studio_keyboard/KeySelection.h"
#include "Tobrin/studio_keyboard/KeyboardTactileEngine.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// The index must lie within studioKeys(), as the subscript does not check it.
const StudioKey &keyAt(int index) { return studioKeys()[static_cast<std::size_t>(index)]; }

} // namespace

KeyboardModel::KeyboardModel(
    const KeyProfile &profile, KeyboardTactileEngine &engine, KeySelection &selection, QObject *parent)
    : QObject(parent)
    , m_profile(profile)
    , m_engine(engine)
    , m_selection(selection)
{
    // The engine, selection and profile are used by reference and must outlive the model's use of
    // them. Any new input to look() or tooltip() needs a connection here, or views would keep
    // showing the old state.
    connect(&engine, &KeyboardTactileEngine::pressedKeyIdChanged, this, &KeyboardModel::notify);
    connect(&engine, &KeyboardTactileEngine::backlightLevelChanged, this, &KeyboardModel::notify);
    connect(&engine, &KeyboardTactileEngine::soundEnabledChanged, this, &KeyboardModel::notify);
    connect(&selection, &KeySelection::changed, this, &KeyboardModel::notify);
    connect(&profile, &KeyProfile::profileMappingsChanged, this, &KeyboardModel::notify);
    connect(&profile, &KeyProfile::currentProfileChanged, this, &KeyboardModel::notify);
    connect(&profile, &KeyProfile::interceptionEnabledChanged, this, &KeyboardModel::notify);
    connect(&profile, &KeyProfile::functionKeysEnabledChanged, this, &KeyboardModel::notify);
    connect(&profile, &KeyProfile::otherKeysEnabledChanged, this, &KeyboardModel::notify);
}

void KeyboardModel::notify()
{
    if (m_batching)
        m_pending = true;
    else
        Q_EMIT changed();
}

void KeyboardModel::offerWidth(double width)
{
    // Taken before the call because one offer can lay the keyboard out several times; comparing
    // only start and end gives at most one notification, and none when nothing moved.
    const double container = m_geometry.containerWidth();
    const QRectF chassis = m_geometry.chassisRect();
    m_geometry.offerWidth(width);
    if (m_geometry.containerWidth() != container || m_geometry.chassisRect() != chassis)
        notify();
}

const std::optional<FKey> &KeyboardModel::selectedKey() const { return m_selection.key(); }

KeyState KeyboardModel::state(int keyIndex) const
{
    const StudioKey &key = keyAt(keyIndex);
    const std::optional<QString> &pressed = m_engine.pressedKeyId();
    // The alias is compared only when it is set; otherwise an empty pressed id would match every
    // key without an alias.
    KeyState state {
        .pressed = pressed && (*pressed == key.id || (!key.pressedAlias.isEmpty() && *pressed == key.pressedAlias)),
        .hovered = m_hoveredKeyId && *m_hoveredKeyId == key.id,
    };
    // The guard matters for the selection: with nothing selected, two empty optionals would
    // compare equal and every key without an fkey would look selected.
    if (key.fkey) {
        state.selected = m_selection.key() == key.fkey;
        state.customized = m_profile.isCustomized(*key.fkey);
        state.active = m_profile.isInterceptionActive(*key.fkey);
    }
    return state;
}

// Does not check whether the key is customized; look() does that and passes an empty binding for
// the others.
BoundAction KeyboardModel::boundAction(int keyIndex) const
{
    const StudioKey &key = keyAt(keyIndex);
    if (!key.fkey)
        return {};
    const KeyAction action = m_profile.actionInEditor(*key.fkey);
    return { title(action), icon(action) };
}

KeyLook KeyboardModel::look(int keyIndex) const
{
    const KeyState keyState = state(keyIndex);
    return KeyStyleResolver::resolve(keyAt(keyIndex), keyState,
        keyState.customized ? boundAction(keyIndex) : BoundAction {}, m_engine.backlightLevel(),
        m_geometry.rect(keyIndex).size());
}

void KeyboardModel::resolveLooks(std::span<KeyLook, kStudioKeyCount> out) const
{
    for (int i = 0; i < kStudioKeyCount; ++i)
        out[static_cast<std::size_t>(i)] = look(i);
}

ChassisLook KeyboardModel::chassisLook() const { return ChassisLook::forBacklight(m_engine.backlightLevel()); }

QString KeyboardModel::tooltip(int keyIndex) const
{
    const StudioKey &key = keyAt(keyIndex);
    switch (key.kind) {
    case StudioKeyKind::standard:
        return key.label.toString() + u" • Standard typing key"_s;
    case StudioKeyKind::arrow:
        return u"Arrow key • Standard navigation key"_s;
    case StudioKeyKind::space:
    case StudioKeyKind::touchId:
        return {};
    case StudioKeyKind::functionKey:
    case StudioKeyKind::capsLock:
    case StudioKeyKind::special:
        break;
    }
    // The switch has returned for the other kinds, so only the customizable ones get here, and
    // they must have an fkey.
    const FKey fkey = *key.fkey;
    const bool isFunctionKey = key.kind == StudioKeyKind::functionKey;
    const QString name = isFunctionKey        ? rawValue(fkey)
        : key.kind == StudioKeyKind::capsLock ? u"Caps Lock"_s
                                              : displayName(fkey);
    if (!m_profile.isCustomized(fkey)) {
        return name
            + (isFunctionKey ? u" • Customizable Function Key (Click to customize • Turns Mint Teal)"_s
                             : u" • Customizable Key (Click to customize • Turns Mint Teal)"_s);
    }
    const QString actionTitle = title(m_profile.actionInEditor(fkey));
    if (m_profile.isInterceptionActive(fkey))
        return name + u" • Customized: "_s + actionTitle + u" (Mint Teal)"_s;
    return name + u" • Custom (Paused): "_s + actionTitle
        + (isFunctionKey ? u" — Function keys deactivated"_s : u" — Other keys deactivated"_s);
}

// A selected key outside the function row gives none, so a selection alone does not imply a
// callout.
std::optional<int> KeyboardModel::calloutKey() const
{
    const std::optional<FKey> &selected = m_selection.key();
    if (!selected || !isFunctionRowKey(*selected))
        return std::nullopt;
    return studioKeyIndex(*selected);
}

QStringList KeyboardModel::calloutLines() const
{
    if (!calloutKey())
        return {};
    // The selection can be dereferenced because calloutKey() has a value only while a key is
    // selected.
    return m_profile.actionConfig(*m_selection.key()).summaryLines();
}

// The tap and the toggle can each signal a change; batching merges those that arrive during the
// call into one changed(), so views do not redraw between the two steps.
void KeyboardModel::click(int keyIndex)
{
    const StudioKey &key = keyAt(keyIndex);
    m_batching = true;
    m_engine.tapKey(key.pressId().toString(), true);
    if (key.fkey)
        m_selection.toggle(*key.fkey);
    m_batching = false;
    // Both flags are reset before the emission, so a slot that causes another change gets its own
    // notification.
    if (std::exchange(m_pending, false))
        Q_EMIT changed();
}

// Moving straight from one key to another replaces the id and emits once, with no hoverLeave()
// needed between. Entering the same key again is silent.
void KeyboardModel::hoverEnter(int keyIndex)
{
    QString id = keyAt(keyIndex).id.toString();
    if (m_hoveredKeyId == id)
        return;
    m_hoveredKeyId = std::move(id);
    Q_EMIT changed();
}

void KeyboardModel::hoverLeave()
{
    if (!m_hoveredKeyId)
        return;
    m_hoveredKeyId.reset();
    Q_EMIT changed();
}

} // namespace tobrin
