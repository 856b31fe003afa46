#include "Tobrin/engine/KeyGrabPlanner.h"

#include "Tobrin/engine/SummonShortcut.h"
#include "Tobrin/model/FKey.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/StudioWindowService.h"

namespace tobrin {

namespace {

// The highest system key type that can name a key.
constexpr int kLastMediaKeyType = 22;

} // namespace

KeyGrabPlanner::KeyGrabPlanner(const KeyProfile &keyProfile, const StudioWindowService &studioWindow,
    Workspace &workspace, InputSources &inputSources, QObject *parent)
    : QObject(parent)
    , m_keyProfile(keyProfile)
    , m_studioWindow(studioWindow)
    , m_workspace(workspace)
    , m_inputSources(inputSources)
{
    for (auto signal : { &KeyProfile::profileMappingsChanged, &KeyProfile::currentProfileChanged,
             &KeyProfile::interceptionEnabledChanged, &KeyProfile::functionKeysEnabledChanged,
             &KeyProfile::otherKeysEnabledChanged })
        connect(&keyProfile, signal, this, &KeyGrabPlanner::refresh);
    // The profile follows the frontmost application through its own observer, made before this one.
    m_activationObserver = m_workspace.addActivationObserver([this](const auto &) { refresh(); });
    refresh();
}

KeyGrabPlanner::~KeyGrabPlanner() { m_workspace.removeActivationObserver(m_activationObserver); }

QList<KeyGrab> KeyGrabPlanner::keyGrabs() const
{
    QList<KeyGrab> grabs;
    if (m_studioWindow.isGlobalSummonShortcutEnabled())
        grabs.append(KeyGrab { .keyCode = SummonShortcut::keyCode, .requiredFlags = SummonShortcut::flags });
    if (!m_keyProfile.isInterceptionEnabled())
        return grabs;
    for (FKey key : allCases<FKey>()) {
        if (m_keyProfile.runtimeCustomConfig(key))
            grabs.append(KeyGrab { .keyCode = virtualKeyCode(key) });
    }
    for (int type = 0; type <= kLastMediaKeyType; ++type) {
        const std::optional<FKey> key = fkeyFromSystemKeyType(type);
        if (key && m_keyProfile.runtimeCustomConfig(*key))
            grabs.append(KeyGrab { .mediaKeyType = type });
    }
    return grabs;
}

void KeyGrabPlanner::refresh() { m_inputSources.setKeyGrabs(isHeld() ? QList<KeyGrab> {} : keyGrabs()); }

void KeyGrabPlanner::hold()
{
    if (m_holds++ == 0)
        refresh();
}

void KeyGrabPlanner::release()
{
    if (m_holds > 0 && --m_holds == 0)
        refresh();
}

} // namespace tobrin
