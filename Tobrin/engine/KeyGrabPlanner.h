#pragma once

#include "Tobrin/platform/ApplicationShell.h"
#include "Tobrin/platform/InputSources.h"
#include "Tobrin/platform/StudioWindowService.h"
#include "Tobrin/platform/Workspace.h"

#include <QList>
#include <QObject>

#include <optional>

namespace tobrin {

class KeyProfile;

// Decides which keys the session tap takes and tells the input sources: every key the profile runs now (the
// master switch, the group switches and the frontmost application's profile decide), the media keys of those,
// and the summon shortcut while it is on; and whether every key is to be watched (while the studio window is shown,
// so that its keyboard mirrors them). Asks again whenever the bindings, a switch, the studio window, the frontmost
// application or the program's standing as the active application change. Main thread only.
class KeyGrabPlanner : public QObject {
    Q_OBJECT

public:
    KeyGrabPlanner(const KeyProfile &keyProfile, StudioWindowService &studioWindow, Workspace &workspace,
        ApplicationShell &applicationShell, InputSources &inputSources, QObject *parent = nullptr);
    ~KeyGrabPlanner() override;

    // The keys to take now.
    QList<KeyGrab> keyGrabs() const;
    // Hands the keys to take now to the input sources (none while held), unless they are the ones handed last.
    void refresh();

    // While a hold is out and the program has the keyboard, no key is grabbed (and no road performs a key's
    // action), so every key typed reaches the program's window, bound or not: the shortcut recorder takes keys the
    // profile binds. While another application has the keyboard the keys are taken as if no hold were out, so a
    // recording left waiting disables no key there. The grabs come back when the last hold is released.
    void hold();
    void release();
    bool isHeld() const { return m_holds > 0 && m_applicationShell.isActive(); }

private:
    const KeyProfile &m_keyProfile;
    StudioWindowService &m_studioWindow;
    Workspace &m_workspace;
    ApplicationShell &m_applicationShell;
    InputSources &m_inputSources;
    Workspace::ObserverId m_activationObserver = 0;
    ApplicationShell::ObserverId m_programActivationObserver = 0;
    ApplicationShell::ObserverId m_programDeactivationObserver = 0;
    StudioWindowService::ObserverId m_changeObserver = 0;
    std::optional<QList<KeyGrab>> m_lastGrabs;
    int m_holds = 0;
};

} // namespace tobrin
