#pragma once

#include "Tobrin/platform/desktop/DesktopWorkspace.h"
#include "Tobrin/platform/x11/ToolkitDeviceChanges.h"
#include "Tobrin/platform/x11/ToolkitKeyboardState.h"
#include "Tobrin/platform/x11/X11Accessibility.h"
#include "Tobrin/platform/x11/X11EventPoster.h"
#include "Tobrin/platform/x11/X11InputSources.h"
#include "Tobrin/platform/x11/X11KeyReader.h"
#include "Tobrin/platform/x11/X11WindowList.h"
#include "Tobrin/platform/x11/X11Workspace.h"

#include <QByteArray>

#include <memory>

namespace tobrin::x11 {

class OwnWindowTags;

// The platform services of an X11 desktop, on one connection of their own. The composition root takes the input
// roads, the event poster, the workspace, the window list and the Accessibility service from here and the rest
// from the desktop services.
class X11Services {
public:
    // The services on the display (empty: $DISPLAY); null when no X server answers, so the caller falls back to
    // the desktop services.
    static std::unique_ptr<X11Services> open(const QByteArray &displayName = {});
    ~X11Services();

    X11Connection &connection() { return *m_connection; }
    X11Keyboard &keyboard() { return m_keyboard; }
    X11InputSources &inputSources() { return m_inputSources; }
    X11EventPoster &eventPoster() { return m_eventPoster; }
    X11Workspace &workspace() { return m_workspace; }
    X11WindowList &windowList() { return m_windowList; }
    X11Accessibility &accessibility() { return m_accessibility; }
    X11Windows &windows() { return m_windows; }
    // How the program's own windows' keys read in the core's terms (the shortcut recorder).
    const X11KeyReader &keyReader() const { return m_keyReader; }
    // Whether the toolkit hears the keyboard state now.
    const ToolkitKeyboardState &toolkitKeyboard() const { return m_toolkitKeyboard; }
    // Which devices' changes the toolkit hears now.
    const ToolkitDeviceChanges &toolkitDeviceChanges() const { return m_toolkitDeviceChanges; }

    // Names the program's own windows by its identifier, both as the workspace reports them and on the windows.
    void setOwnApplicationId(const QString &id);

private:
    explicit X11Services(std::unique_ptr<X11Connection> connection);

    std::unique_ptr<X11Connection> m_connection;
    X11Keyboard m_keyboard;
    X11Windows m_windows;
    X11InputSources m_inputSources;
    X11EventPoster m_eventPoster;
    desktop::DesktopWorkspace m_opener;
    X11Workspace m_workspace;
    X11WindowList m_windowList;
    X11Accessibility m_accessibility;
    X11KeyReader m_keyReader;
    ToolkitKeyboardState m_toolkitKeyboard;
    ToolkitDeviceChanges m_toolkitDeviceChanges;
    std::unique_ptr<OwnWindowTags> m_ownWindowTags;
};

} // namespace tobrin::x11
