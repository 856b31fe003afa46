/*
 * Plays both sides of a desktop application: the program's requests change windows held in memory
 * and are traced, while calls made for the user or the system are passed on to the delegates.
 * Window calls find their target by id and do nothing when it is unknown. At most one window is
 * key, and each path that takes the key away goes through resignKey, so the window's delegate
 * hears of it. Delegates are borrowed pointers that this class never deletes.
 */
#include "Tobrin/platform/sim/SimApplicationShell.h"

#include "Tobrin/platform/sim/SimTrace.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin::sim {

bool SimApplicationShell::isActive() const { return m_active; }

void SimApplicationShell::setActive(bool active)
{
    if (active == m_active)
        return;
    // Stored before anyone is told, so the delegate and the observers already see the new state.
    m_active = active;
    if (active && m_delegate)
        m_delegate->applicationDidBecomeActive();
    // A copy, so an observer may remove itself.
    const auto observers = active ? m_activationObservers : m_deactivationObservers;
    // Observers run in the order they were added, since the map sorts by rising id. One that is
    // removed by an earlier observer in the same round is still called.
    for (const auto &observer : observers)
        observer();
}

ApplicationShell::ObserverId SimApplicationShell::addActivationObserver(std::function<void()> observer)
{
    // Both kinds of observer draw from the same counter, so an id belongs to one map only.
    const ObserverId id = m_nextObserverId++;
    m_activationObservers.insert(id, std::move(observer));
    return id;
}

ApplicationShell::ObserverId SimApplicationShell::addDeactivationObserver(std::function<void()> observer)
{
    const ObserverId id = m_nextObserverId++;
    m_deactivationObservers.insert(id, std::move(observer));
    return id;
}

void SimApplicationShell::record(const QString &kind, const QJsonObject &fields)
{
    // A default-constructed shell has no trace and records nothing.
    if (m_trace)
        m_trace->record(kind, fields);
}

void SimApplicationShell::recordWindow(const Window &window, const QString &action)
{
    record(u"window"_s, { { u"action"_s, action }, { u"title"_s, window.title }, { u"panel"_s, window.isPanel } });
}

void SimApplicationShell::setActivationPolicy(ActivationPolicy policy)
{
    m_policy = policy;
    record(u"policy"_s, { { u"policy"_s, static_cast<int>(policy) } });
}

void SimApplicationShell::activate()
{
    // The request is traced even when the program is already active and setActive does nothing.
    record(u"activate"_s, { { u"target"_s, u"self"_s } });
    setActive(true);
}

void SimApplicationShell::terminate()
{
    if (m_terminated)
        return;
    // The delegate is told first, while isTerminated still answers false. Once the flag is set,
    // further calls neither tell it nor record again.
    if (m_delegate)
        m_delegate->applicationWillTerminate();
    m_terminated = true;
    record(u"terminate"_s, {});
}

QList<ApplicationShell::Window> SimApplicationShell::windows() const { return m_windows; }

std::optional<ApplicationShell::Window> SimApplicationShell::window(WindowId id) const
{
    for (const Window &w : m_windows) {
        if (w.id == id)
            return w;
    }
    return std::nullopt;
}

ApplicationShell::Window *SimApplicationShell::find(WindowId id)
{
    for (Window &w : m_windows) {
        if (w.id == id)
            return &w;
    }
    return nullptr;
}

void SimApplicationShell::resignKey()
{
    // The key is cleared before the delegate is called, so keyWindow already answers none inside
    // windowDidResignKey.
    const std::optional<WindowId> old = std::exchange(m_key, std::nullopt);
    if (WindowDelegate *delegate = old ? m_windowDelegates.value(*old) : nullptr)
        delegate->windowDidResignKey(*old);
}

void SimApplicationShell::setWindowVisible(WindowId id, bool visible)
{
    Window *w = find(id);
    if (!w)
        return;
    w->isVisible = visible;
    recordWindow(*w, visible ? u"shown"_s : u"hidden"_s);
    // No other window becomes key in its place.
    if (!visible && m_key == id)
        resignKey();
}

void SimApplicationShell::deminiaturize(WindowId id)
{
    if (Window *w = find(id)) {
        w->isMiniaturized = false;
        recordWindow(*w, u"deminiaturized"_s);
    }
}

void SimApplicationShell::setMiniaturized(WindowId id, bool miniaturized)
{
    Window *w = find(id);
    if (!w)
        return;
    if (miniaturized) {
        // The delegate hears of it while the window is still key and not yet marked miniaturized;
        // only then is the key given up. Unlike deminiaturize, this records nothing.
        if (WindowDelegate *delegate = m_windowDelegates.value(id))
            delegate->windowWillMiniaturize(id);
        if (m_key == id)
            resignKey();
    }
    w->isMiniaturized = miniaturized;
}

void SimApplicationShell::makeKeyAndOrderFront(WindowId id)
{
    Window *w = find(id);
    if (!w)
        return;
    w->isVisible = true;
    recordWindow(*w, u"madeKey"_s);
    // A window that is already key is shown and traced again, but its delegate is not told twice.
    if (m_key == id)
        return;
    // The old window's delegate hears the loss before the new one hears the gain, and m_key
    // already names the new window by then.
    resignKey();
    m_key = id;
    // Panels that never take the keyboard still report here; the delegate tells them apart.
    if (WindowDelegate *delegate = m_windowDelegates.value(id))
        delegate->windowDidBecomeKey(id);
}

void SimApplicationShell::orderFrontRegardless(WindowId id)
{
    if (Window *w = find(id)) {
        w->isVisible = true;
        recordWindow(*w, u"orderedFront"_s);
    }
}

void SimApplicationShell::orderOut(WindowId id) { setWindowVisible(id, false); }

void SimApplicationShell::setWindowDelegate(WindowId id, WindowDelegate *delegate)
{
    if (!find(id))
        return;
    if (delegate)
        m_windowDelegates.insert(id, delegate);
    else
        m_windowDelegates.remove(id);
}

void SimApplicationShell::openStudioScene()
{
    std::optional<WindowId> scene;
    // Hidden scenes count and panels with the same title do not. The loop runs to the end, so the
    // last match wins.
    for (const Window &w : std::as_const(m_windows)) {
        if (!w.isPanel && w.title == m_studioSceneTitle)
            scene = w.id;
    }
    // A new scene leaves two records, "created" and then "madeKey"; an existing one leaves only
    // the second.
    if (!scene) {
        scene = addWindow(m_studioSceneTitle);
        recordWindow(*window(*scene), u"created"_s);
    }
    makeKeyAndOrderFront(*scene);
}

ApplicationShell::WindowId SimApplicationShell::addWindow(const QString &title, bool isPanel, bool visible)
{
    const WindowId id = m_nextId++;
    m_windows.append(Window { id, title, isPanel, visible, false });
    return id;
}

void SimApplicationShell::finishLaunching()
{
    if (m_delegate)
        m_delegate->applicationDidFinishLaunching();
}

bool SimApplicationShell::reopen()
{
    // Panels count here, and so do miniaturized windows, because setMiniaturized leaves isVisible
    // alone.
    const bool hasVisibleWindows
        = std::any_of(m_windows.cbegin(), m_windows.cend(), [](const Window &w) { return w.isVisible; });
    return m_delegate && m_delegate->applicationShouldHandleReopen(hasVisibleWindows);
}

void SimApplicationShell::openUrls(const QList<QUrl> &urls)
{
    if (m_delegate)
        m_delegate->openUrls(urls);
}

bool SimApplicationShell::userClosesWindow(WindowId id)
{
    if (!find(id))
        return false;
    // A delegate may refuse, and then nothing changes. A window without a delegate always closes.
    if (WindowDelegate *delegate = m_windowDelegates.value(id); delegate && !delegate->windowShouldClose(id))
        return false;
    if (m_key == id)
        resignKey();
    // Recorded before the removal below, because the record needs the window's title.
    recordWindow(*find(id), u"closed"_s);
    m_windowDelegates.remove(id);
    m_windows.removeIf([id](const Window &w) { return w.id == id; });
    // Panels do not keep the program running: closing the last ordinary window while a panel is
    // open still asks the delegate whether to terminate.
    const bool anyLeft = std::any_of(m_windows.cbegin(), m_windows.cend(), [](const Window &w) { return !w.isPanel; });
    if (!anyLeft && m_delegate && m_delegate->applicationShouldTerminateAfterLastWindowClosed())
        terminate();
    return true;
}

} // namespace tobrin::sim
