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

KeyGrabPlanner::KeyGrabPlanner(const KeyProfile &keyProfile, StudioWindowService &studioWindow, Workspace &workspace,
    ApplicationShell &applicationShell, InputSources &inputSources, QObject *parent)
    : QObject(parent)
    , m_keyProfile(keyProfile)
    , m_studioWindow(studioWindow)
    , m_workspace(workspace)
    , m_applicationShell(applicationShell)
    , m_inputSources(inputSources)
{
    for (auto signal : { &KeyProfile::profileMappingsChanged, &KeyProfile::currentProfileChanged,
             &KeyProfile::interceptionEnabledChanged, &KeyProfile::functionKeysEnabledChanged,
             &KeyProfile::otherKeysEnabledChanged })
        connect(&keyProfile, signal, this, &KeyGrabPlanner::refresh);
    // The profile follows the frontmost application through its own observer, made before this one.
    m_activationObserver = m_workspace.addActivationObserver([this](const auto &) { refresh(); });
    m_changeObserver = m_studioWindow.addChangeObserver([this] { refresh(); });
    // A hold counts only while the program has the keyboard.
    m_programActivationObserver = m_applicationShell.addActivationObserver([this] { refresh(); });
    m_programDeactivationObserver = m_applicationShell.addDeactivationObserver([this] { refresh(); });
    refresh();
}

KeyGrabPlanner::~KeyGrabPlanner()
{
    m_applicationShell.removeDeactivationObserver(m_programDeactivationObserver);
    m_applicationShell.removeActivationObserver(m_programActivationObserver);
    m_studioWindow.removeChangeObserver(m_changeObserver);
    m_workspace.removeActivationObserver(m_activationObserver);
}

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

void KeyGrabPlanner::refresh()
{
    m_inputSources.setWatchesEveryKey(m_studioWindow.isStudioWindowVisible());
    // Grabbing again costs round trips to the server; most changes (another application in front, a window shown)
    // leave the keys as they were.
    QList<KeyGrab> grabs = isHeld() ? QList<KeyGrab> {} : keyGrabs();
    if (m_lastGrabs == grabs)
        return;
    m_lastGrabs = grabs;
    m_inputSources.setKeyGrabs(std::move(grabs));
}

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
