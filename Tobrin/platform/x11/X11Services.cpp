#include "Tobrin/platform/x11/X11Services.h"

#include "Tobrin/model/FKey.h"
#include "Tobrin/model/KeyProfile.h"

namespace tobrin::x11 {

namespace {

// The summon shortcut: the K key with Command and Option.
constexpr std::uint16_t kSummonKeyCode = 40;
// The highest system key type that can name a key.
constexpr int kLastMediaKeyType = 22;

} // namespace

std::unique_ptr<X11Services> X11Services::open(const QByteArray &displayName)
{
    std::unique_ptr<X11Connection> connection = X11Connection::open(displayName);
    if (!connection)
        return nullptr;
    return std::unique_ptr<X11Services>(new X11Services(std::move(connection)));
}

X11Services::X11Services(std::unique_ptr<X11Connection> connection)
    : m_connection(std::move(connection))
    , m_keyboard(*m_connection)
    , m_windows(*m_connection)
    , m_inputSources(*m_connection, m_keyboard)
    , m_eventPoster(*m_connection, m_keyboard)
    , m_workspace(*m_connection, m_windows, m_opener)
    , m_windowList(m_windows)
    , m_accessibility(m_windows)
{
}

X11Services::~X11Services()
{
    if (m_activationObserver != 0)
        m_workspace.removeActivationObserver(m_activationObserver);
}

X11InputSources::GrabPlan X11Services::grabPlanFor(
    const KeyProfile &profile, std::function<bool()> summonShortcutEnabled)
{
    return [&profile, summon = std::move(summonShortcutEnabled)] {
        QList<X11InputSources::KeyGrab> plan;
        if (summon && summon())
            plan.append(X11InputSources::KeyGrab {
                .keyCode = kSummonKeyCode, .requiredFlags = ModifierFlag::command | ModifierFlag::option });
        if (!profile.isInterceptionEnabled())
            return plan;
        for (FKey key : allCases<FKey>()) {
            if (profile.runtimeCustomConfig(key))
                plan.append(X11InputSources::KeyGrab { .keyCode = virtualKeyCode(key) });
        }
        for (int type = 0; type <= kLastMediaKeyType; ++type) {
            const std::optional<FKey> key = fkeyFromSystemKeyType(type);
            if (key && profile.runtimeCustomConfig(*key))
                plan.append(X11InputSources::KeyGrab { .mediaKeyType = type });
        }
        return plan;
    };
}

void X11Services::followBindings(KeyProfile &profile)
{
    auto regrab = [this] { m_inputSources.refreshGrabs(); };
    for (auto signal : { &KeyProfile::profileMappingsChanged, &KeyProfile::currentProfileChanged,
             &KeyProfile::interceptionEnabledChanged, &KeyProfile::functionKeysEnabledChanged,
             &KeyProfile::otherKeysEnabledChanged })
        QObject::connect(&profile, signal, &m_bindingWatch, regrab);
    if (m_activationObserver != 0)
        m_workspace.removeActivationObserver(m_activationObserver);
    m_activationObserver = m_workspace.addActivationObserver([regrab](const auto &) { regrab(); });
}

} // namespace tobrin::x11
