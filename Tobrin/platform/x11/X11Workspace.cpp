#include "Tobrin/platform/x11/X11Workspace.h"

#include "Tobrin/platform/DesktopEntry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>

namespace tobrin::x11 {

X11Workspace::X11Workspace(X11Connection &connection, X11Windows &windows, Workspace &opener)
    : m_connection(connection)
    , m_windows(windows)
    , m_opener(opener)
    , m_ownProcess(QCoreApplication::applicationPid())
{
    const XId activeAtom = connection.atom("_NET_ACTIVE_WINDOW");
    const XId clientsAtom = connection.atom("_NET_CLIENT_LIST");
    // The toolkit's connection hears the root window's properties anyway; this one listens only where it cannot.
    m_rootChanges = ToolkitRootProperties::watch(static_cast<std::uint32_t>(connection.root()),
        { static_cast<std::uint32_t>(clientsAtom), static_cast<std::uint32_t>(activeAtom) },
        [this, activeAtom, clientsAtom](const QList<std::uint32_t> &changed) {
            rootChanged(changed.contains(clientsAtom), changed.contains(activeAtom));
        });
    if (!m_rootChanges) {
        // Other selections on the root window (raw keys are XInput2's and do not count here) stay as they are.
        Display *dpy = connection.display();
        XWindowAttributes attributes {};
        XGetWindowAttributes(dpy, connection.root(), &attributes);
        XSelectInput(dpy, connection.root(), attributes.your_event_mask | PropertyChangeMask);
        m_listener = connection.addListener([this, activeAtom, clientsAtom](XEvent &event) {
            if (event.type == PropertyNotify && event.xproperty.window == m_connection.root())
                rootChanged(event.xproperty.atom == clientsAtom, event.xproperty.atom == activeAtom);
        });
    }
    connection.flush();
    readActiveWindow();
}

X11Workspace::~X11Workspace()
{
    if (m_listener != 0)
        m_connection.removeListener(m_listener);
}

std::optional<RunningApplication> X11Workspace::applicationOf(XId window) const
{
    if (window == 0)
        return std::nullopt;
    return applicationsOf(m_windows.read(std::span(&window, 1), kApplicationParts)).front();
}

std::vector<std::optional<RunningApplication>> X11Workspace::applicationsOf(
    const std::vector<X11WindowFacts> &windows) const
{
    QList<desktop::DesktopEntryResolver::WindowNames> names;
    names.reserve(static_cast<qsizetype>(windows.size()));
    for (const X11WindowFacts &window : windows)
        names.append({ window.declaredApplicationIds, window.instanceName(), window.className() });
    const QStringList ids = m_entries.applicationIdsOf(names);

    std::vector<std::optional<RunningApplication>> applications(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const X11WindowFacts &window = windows[i];
        if (!window.exists)
            continue;
        RunningApplication application;
        application.processIdentifier = window.processIdentifier;
        application.processIdentifierClaimed = window.processClaimed;
        application.localizedName = names[static_cast<qsizetype>(i)].wmClassClass;
        const bool own = !m_ownApplicationId.isEmpty() && application.processIdentifier == m_ownProcess;
        application.bundleIdentifier = own ? m_ownApplicationId : ids[static_cast<qsizetype>(i)];
        if (!application.bundleIdentifier.isEmpty() || application.processIdentifier != 0)
            applications[i] = std::move(application);
    }
    return applications;
}

void X11Workspace::setOwnApplicationId(const QString &id)
{
    m_ownApplicationId = id;
    // The program's own window, active now, is named anew.
    m_activeWindow.reset();
    readActiveWindow();
}

void X11Workspace::readActiveWindow()
{
    // The window manager sets the property more than once for one activation; the same window is the same
    // application.
    const XId active = m_windows.activeWindow();
    if (m_activeWindow && *m_activeWindow == active)
        return;
    m_activeWindow = active;
    const std::optional<RunningApplication> now
        = active == 0 ? std::nullopt : applicationsOf({ knownWindow(active) }).front();
    if (now == m_frontmost)
        return;
    m_frontmost = now;
    // Another window of the same application is no activation; no window at all names no application.
    if (!now)
        return;
    const auto observers = m_observers;
    for (const auto &entry : observers)
        entry.second(now);
}

void X11Workspace::rootChanged(bool windowList, bool activeWindow)
{
    if (windowList)
        forgetWindows();
    if (windowList || activeWindow)
        readActiveWindow();
}

void X11Workspace::forgetWindows()
{
    // A window closed, and its number may name a new window of another program (the server gives a gone client's
    // numbers to the next one): the active window, even under the same number, is read and named anew.
    m_knownWindows.clear();
    m_activeWindow.reset();
}

X11WindowFacts X11Workspace::knownWindow(XId window)
{
    if (const auto known = m_knownWindows.constFind(window); known != m_knownWindows.cend())
        return *known;
    // Kept until the window manager's list of windows changes: a window's class and process are set before it is
    // managed and stay, and its number names no other window while it is listed. A bound keeps the memory small on
    // a desktop whose list never changes.
    if (m_knownWindows.size() >= kKnownWindows)
        m_knownWindows.clear();
    X11WindowFacts facts = std::move(m_windows.read(std::span(&window, 1), kApplicationParts).front());
    if (facts.exists)
        m_knownWindows.insert(window, facts);
    return facts;
}

Workspace::ObserverId X11Workspace::addActivationObserver(ActivationObserver observer)
{
    m_observers.emplace_back(m_nextId, std::move(observer));
    return m_nextId++;
}

void X11Workspace::removeActivationObserver(ObserverId id)
{
    std::erase_if(m_observers, [id](const auto &entry) { return entry.first == id; });
}

QList<RunningApplication> X11Workspace::runningApplications() const
{
    QList<RunningApplication> applications;
    const QList<XId> clients
        = m_connection.cardinals(m_connection.root(), m_connection.atom("_NET_CLIENT_LIST"), XA_WINDOW);
    // A window's application differs from another only in these (the rest is the same for all), so the ones
    // listed so far are kept in a set and a desktop of many windows is walked in one pass.
    QSet<std::pair<std::int64_t, std::pair<QString, QString>>> listed;
    for (std::optional<RunningApplication> &application : applicationsOf(m_windows.read(clients, kApplicationParts))) {
        if (!application)
            continue;
        auto key = std::pair(
            application->processIdentifier, std::pair(application->bundleIdentifier, application->localizedName));
        if (listed.contains(key))
            continue;
        listed.insert(std::move(key));
        applications.append(std::move(*application));
    }
    return applications;
}

std::optional<RunningApplication> X11Workspace::runningApplication(std::int64_t processIdentifier) const
{
    if (processIdentifier == 0)
        return std::nullopt;
    for (const RunningApplication &application : runningApplications()) {
        if (application.processIdentifier == processIdentifier)
            return application;
    }
    return std::nullopt;
}

bool X11Workspace::activateApplication(const RunningApplication &application)
{
    // The application's front window.
    const QList<XId> stacking = m_windows.stackingFrontToBack();
    const std::vector<std::optional<RunningApplication>> owners
        = applicationsOf(m_windows.read(stacking, kApplicationParts));
    for (std::size_t i = 0; i < owners.size(); ++i) {
        const std::optional<RunningApplication> &owner = owners[i];
        if (!owner)
            continue;
        const bool same = application.processIdentifier != 0
            ? owner->processIdentifier == application.processIdentifier
            : owner->bundleIdentifier == application.bundleIdentifier && !application.bundleIdentifier.isEmpty();
        if (same)
            return m_windows.activate(stacking[static_cast<qsizetype>(i)]);
    }
    return false;
}

std::optional<QUrl> X11Workspace::applicationURL(const QString &bundleIdentifier) const
{
    return m_opener.applicationURL(bundleIdentifier);
}

bool X11Workspace::isTerminalEmulator(const RunningApplication &application) const
{
    return m_opener.isTerminalEmulator(application);
}

bool X11Workspace::supports(const char *hint) const
{
    const QList<XId> supported
        = m_connection.cardinals(m_connection.root(), m_connection.atom("_NET_SUPPORTED"), XA_ATOM, 4096);
    return supported.contains(m_connection.atom(hint));
}

DesktopCommandSupport X11Workspace::desktopCommandSupport(DesktopCommand command) const
{
    switch (command) {
    case DesktopCommand::desktopLeft:
    case DesktopCommand::desktopRight:
        return supports("_NET_CURRENT_DESKTOP") && supports("_NET_NUMBER_OF_DESKTOPS") ? DesktopCommandSupport::native
                                                                                       : DesktopCommandSupport::none;
    case DesktopCommand::showDesktop:
    case DesktopCommand::hideOtherWindows:
        return supports("_NET_SHOWING_DESKTOP") ? DesktopCommandSupport::native : DesktopCommandSupport::none;
    case DesktopCommand::applicationWindows:
    case DesktopCommand::windowOverview:
    case DesktopCommand::search:
    case DesktopCommand::dictation:
    case DesktopCommand::doNotDisturb:
        break;
    }
    return DesktopCommandSupport::none;
}

bool X11Workspace::performDesktopCommand(DesktopCommand command)
{
    const XId root = m_connection.root();
    switch (command) {
    case DesktopCommand::desktopLeft:
    case DesktopCommand::desktopRight: {
        const XId currentAtom = m_connection.atom("_NET_CURRENT_DESKTOP");
        const std::optional<XId> count
            = m_connection.cardinal(root, m_connection.atom("_NET_NUMBER_OF_DESKTOPS"), XA_CARDINAL);
        const std::optional<XId> current = m_connection.cardinal(root, currentAtom, XA_CARDINAL);
        if (!count || !current)
            return false;
        const bool left = command == DesktopCommand::desktopLeft;
        // At the first or last desktop there is nothing further that way.
        if ((left && *current == 0) || (!left && *current + 1 >= *count))
            return true;
        m_connection.sendRootMessage(
            root, currentAtom, { static_cast<long>(left ? *current - 1 : *current + 1), CurrentTime, 0, 0, 0 });
        return true;
    }
    case DesktopCommand::showDesktop:
    case DesktopCommand::hideOtherWindows: {
        const XId showingAtom = m_connection.atom("_NET_SHOWING_DESKTOP");
        const bool showing = m_connection.cardinal(root, showingAtom, XA_CARDINAL).value_or(0) != 0;
        const bool show = command == DesktopCommand::hideOtherWindows || !showing;
        m_connection.sendRootMessage(root, showingAtom, { show ? 1L : 0L, 0, 0, 0, 0 });
        return true;
    }
    case DesktopCommand::applicationWindows:
    case DesktopCommand::windowOverview:
    case DesktopCommand::search:
    case DesktopCommand::dictation:
    case DesktopCommand::doNotDisturb:
        break;
    }
    return false;
}

bool X11Workspace::activateIfRunning(const QUrl &url)
{
    if (!url.isLocalFile())
        return false;
    const QString id = DesktopEntry::idForFileName(QFileInfo(url.toLocalFile()).fileName());
    if (id.isEmpty())
        return false;
    for (const RunningApplication &application : runningApplications()) {
        if (application.bundleIdentifier == id && activateApplication(application))
            return true;
    }
    return false;
}

bool X11Workspace::openURL(const QUrl &url) { return activateIfRunning(url) || m_opener.openURL(url); }

bool X11Workspace::openApplication(const QUrl &applicationURL)
{
    return activateIfRunning(applicationURL) || m_opener.openApplication(applicationURL);
}

} // namespace tobrin::x11
