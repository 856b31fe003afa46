#pragma once

#include "Tobrin/platform/InputSources.h"
#include "Tobrin/platform/Workspace.h"

#include <QList>
#include <QObject>

#include <optional>

namespace tobrin {

class KeyProfile;
class StudioWindowService;

// Decides which keys the session tap takes and tells the input sources: every key the profile runs now (the
// master switch, the group switches and the frontmost application's profile decide), the media keys of those,
// and the summon shortcut while it is on; and whether every key is to be watched (while the studio window is shown,
// so that its keyboard mirrors them). Asks again whenever the bindings, a switch, the studio window or the frontmost
// application change. Main thread only.
class KeyGrabPlanner : public QObject {
    Q_OBJECT

public:
    KeyGrabPlanner(const KeyProfile &keyProfile, StudioWindowService &studioWindow, Workspace &workspace,
        InputSources &inputSources, QObject *parent = nullptr);
    ~KeyGrabPlanner() override;

    // The keys to take now.
    QList<KeyGrab> keyGrabs() const;
    // Hands the keys to take now to the input sources, unless they are the ones handed last.
    void refresh();

private:
    const KeyProfile &m_keyProfile;
    StudioWindowService &m_studioWindow;
    Workspace &m_workspace;
    InputSources &m_inputSources;
    Workspace::ObserverId m_activationObserver = 0;
    std::optional<QList<KeyGrab>> m_lastGrabs;
};

} // namespace tobrin
