#include "Tobrin/platform/desktop/DesktopApplicationShell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace tobrin::desktop {

namespace {

constexpr char kIdProperty[] = "tobrinWindowId";

} // namespace

DesktopApplicationShell::DesktopApplicationShell(QObject *parent)
    : QObject(parent)
{
    Q_ASSERT(qApp);
    m_active = isActive();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        const bool active = state == Qt::ApplicationActive;
        if (active == std::exchange(m_active, active))
            return;
        if (active && m_delegate)
            m_delegate->applicationDidBecomeActive();
        // A copy, so an observer may remove itself.
        const auto observers = active ? m_activationObservers : m_deactivationObservers;
        for (const auto &observer : observers)
            observer();
    });
    // Every orderly end passes here: the menu's quit, a session ending or a terminate signal turned into quit().
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_delegate && !std::exchange(m_terminating, true))
            m_delegate->applicationWillTerminate();
    });
}

DesktopApplicationShell::~DesktopApplicationShell() = default;

ApplicationShell::ObserverId DesktopApplicationShell::addActivationObserver(std::function<void()> observer)
{
    const ObserverId id = m_nextObserverId++;
    m_activationObservers.insert(id, std::move(observer));
    return id;
}

ApplicationShell::ObserverId DesktopApplicationShell::addDeactivationObserver(std::function<void()> observer)
{
    const ObserverId id = m_nextObserverId++;
    m_deactivationObservers.insert(id, std::move(observer));
    return id;
}

bool DesktopApplicationShell::isActive() const { return QGuiApplication::applicationState() == Qt::ApplicationActive; }

void DesktopApplicationShell::activate()
{
    // Activation belongs to a window here, and activating one raises it. A panel on screen is where the user works
    // now: it takes the activation, so that the studio window does not come up over the user's windows with it.
    // Else the first visible window takes it.
    const QList<Window> all = windows();
    for (const bool panels : { true, false }) {
        for (const Window &w : all) {
            if (w.isVisible && w.isPanel == panels) {
                widget(w.id)->activateWindow();
                return;
            }
        }
    }
}

void DesktopApplicationShell::terminate()
{
    // quit() first asks every visible window to close and gives up at the first that declines, such as the
    // studio window, which only hides; which windows it reached depends on their order, so it sometimes quit and
    // sometimes left the program running. exit() ends the event loop whatever is open; aboutToQuit still comes.
    QCoreApplication::exit(0);
}

std::optional<bool> DesktopApplicationShell::listedKind(const QWidget *widget)
{
    if (!widget->isWindow() || qobject_cast<const QMenu *>(widget))
        return std::nullopt;
    // The tray's own embedding window and similar helpers bypass the window manager; they are not ours to move.
    if (widget->windowFlags().testAnyFlags(Qt::BypassWindowManagerHint | Qt::X11BypassWindowManagerHint))
        return std::nullopt;
    switch (widget->windowType()) {
    case Qt::Window:
        return false;
    case Qt::Tool:
        return true;
    default:
        return std::nullopt;
    }
}

ApplicationShell::WindowId DesktopApplicationShell::track(QWidget *widget) const
{
    bool ok = false;
    const WindowId known = widget->property(kIdProperty).toULongLong(&ok);
    if (ok && known != 0)
        return known;
    const WindowId id = m_nextId++;
    widget->setProperty(kIdProperty, QVariant::fromValue<qulonglong>(id));
    widget->installEventFilter(const_cast<DesktopApplicationShell *>(this));
    m_windows.insert(id, widget);
    return id;
}

QList<ApplicationShell::Window> DesktopApplicationShell::windows() const
{
    QList<QWidget *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (listedKind(widget))
            found.append(widget);
    }
    // Qt lists top-level widgets in no particular order: keep the order in which the program first saw them.
    QList<std::pair<WindowId, QWidget *>> ordered;
    for (QWidget *widget : found)
        ordered.append({ track(widget), widget });
    std::sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<Window> out;
    for (const auto &[id, widget] : ordered)
        out.append(*window(id));
    return out;
}

QWidget *DesktopApplicationShell::widget(WindowId id) const { return m_windows.value(id).data(); }

std::optional<ApplicationShell::Window> DesktopApplicationShell::window(WindowId id) const
{
    const QWidget *w = widget(id);
    if (!w)
        return std::nullopt;
    const std::optional<bool> isPanel = listedKind(w);
    if (!isPanel)
        return std::nullopt;
    return Window { id, w->windowTitle(), *isPanel, w->isVisible(), w->isMinimized() };
}

std::optional<ApplicationShell::WindowId> DesktopApplicationShell::idOf(QWidget *widget) const
{
    if (!widget || !listedKind(widget))
        return std::nullopt;
    return track(widget);
}

void DesktopApplicationShell::setWindowVisible(WindowId id, bool visible)
{
    if (QWidget *w = widget(id))
        w->setVisible(visible);
}

void DesktopApplicationShell::deminiaturize(WindowId id)
{
    if (QWidget *w = widget(id))
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
}

void DesktopApplicationShell::makeKeyAndOrderFront(WindowId id)
{
    if (QWidget *w = widget(id)) {
        w->show();
        w->raise();
        w->activateWindow();
    }
}

void DesktopApplicationShell::orderFrontRegardless(WindowId id)
{
    if (QWidget *w = widget(id)) {
        w->show();
        w->raise();
    }
}

void DesktopApplicationShell::orderOut(WindowId id)
{
    if (QWidget *w = widget(id))
        w->hide();
}

void DesktopApplicationShell::setWindowDelegate(WindowId id, WindowDelegate *delegate)
{
    if (!widget(id))
        return;
    if (delegate)
        m_windowDelegates.insert(id, delegate);
    else
        m_windowDelegates.remove(id);
}

void DesktopApplicationShell::setStudioScene(const QString &objectName, std::function<QWidget *()> factory)
{
    m_sceneName = objectName;
    m_sceneFactory = std::move(factory);
}

void DesktopApplicationShell::openStudioScene()
{
    QWidget *scene = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!m_sceneName.isEmpty() && w->objectName() == m_sceneName && listedKind(w))
            scene = w;
    }
    if (!scene && m_sceneFactory)
        scene = m_sceneFactory();
    if (scene)
        makeKeyAndOrderFront(track(scene));
}

void DesktopApplicationShell::finishLaunching()
{
    if (!m_delegate)
        return;
    qApp->setQuitOnLastWindowClosed(m_delegate->applicationShouldTerminateAfterLastWindowClosed());
    m_delegate->applicationDidFinishLaunching();
}

void DesktopApplicationShell::reopen()
{
    const QList<Window> all = windows();
    const bool hasVisibleWindows = std::any_of(all.cbegin(), all.cend(), [](const Window &w) { return w.isVisible; });
    if (m_delegate)
        m_delegate->applicationShouldHandleReopen(hasVisibleWindows);
}

void DesktopApplicationShell::openUrls(const QList<QUrl> &urls)
{
    if (m_delegate)
        m_delegate->openUrls(urls);
}

bool DesktopApplicationShell::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    bool ok = false;
    const WindowId id = w ? w->property(kIdProperty).toULongLong(&ok) : 0;
    WindowDelegate *delegate = ok ? m_windowDelegates.value(id) : nullptr;
    if (!delegate)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Close:
        if (!delegate->windowShouldClose(id)) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::WindowActivate:
        delegate->windowDidBecomeKey(id);
        break;
    case QEvent::WindowDeactivate:
        delegate->windowDidResignKey(id);
        break;
    case QEvent::WindowStateChange:
        // Qt tells of a minimise only once it happened.
        if (w->isMinimized() && !(static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMinimized))
            delegate->windowWillMiniaturize(id);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tobrin::desktop
