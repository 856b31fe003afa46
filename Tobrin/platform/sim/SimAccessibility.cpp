/*
 * Keeps a table of applications in memory, keyed by process identifier, and answers the
 * accessibility calls from it. Setup calls such as addWindow and setFirstMenu fill the table;
 * reads and writes then look their target up and check the permission and what the target allows.
 * A setter changes the stored state only when those checks pass, then hands the outcome to write,
 * which traces it and returns it. The setup and inspection calls ignore the permission, so a test
 * can arrange and check windows while access is refused.
 */
#include "Tobrin/platform/sim/SimAccessibility.h"

#include "Tobrin/platform/sim/SimTrace.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::sim {

SimAccessibility::SimAccessibility(SimTrace &trace)
    : m_trace(trace)
{
}

AccessibilitySettings SimAccessibility::openSettings()
{
    m_trace.record(u"accessibilitySettings"_s);
    return m_settingsRoute;
}

bool SimAccessibility::isTrustedPrompting()
{
    // Requests are counted even when the process is trusted. Prompting grants nothing: two calls
    // without the permission leave both counters at 2 and return false twice.
    ++m_promptRequests;
    // The system prompts only a process that is not trusted yet.
    if (!m_trusted) {
        ++m_promptsShown;
        m_trace.record(QStringLiteral("accessibilityPrompt"));
    }
    return m_trusted;
}

std::uint64_t SimAccessibility::addWindow(std::int64_t processIdentifier, const Window &window)
{
    App &app = m_apps[processIdentifier];
    // One counter serves all applications and clearWindows does not reset it, so a forgotten
    // window's id is not given out again. Two windows for one process and then one for another get
    // 1, 2 and 3.
    const std::uint64_t id = m_nextWindowId++;
    app.windows.append({ id, window });
    // The window is already in the list, so a size of 1 means it is the first. A focus chosen
    // before that is kept, and later windows do not take it.
    if (!app.focused && app.windows.size() == 1)
        app.focused = id;
    return id;
}

std::optional<SimAccessibility::Window> SimAccessibility::window(std::int64_t processIdentifier, std::uint64_t id) const
{
    // The caller gets a copy, which does not follow later writes.
    if (const Window *w = find(AccessibilityWindow { processIdentifier, id }))
        return *w;
    return std::nullopt;
}

QList<std::uint64_t> SimAccessibility::windowIds(std::int64_t processIdentifier) const
{
    QList<std::uint64_t> ids;
    // An unknown process yields a default App with no windows, so the result is empty and no entry
    // is made in the table.
    for (const auto &[id, w] : m_apps.value(processIdentifier).windows)
        ids.append(id);
    return ids;
}

void SimAccessibility::setFocusedWindow(std::int64_t processIdentifier, std::optional<std::uint64_t> id)
{
    // The id is not checked here; focusedWindow checks it on each read.
    m_apps[processIdentifier].focused = id;
}

void SimAccessibility::setWindowReadsWork(std::int64_t processIdentifier, bool focusedReadable, bool windowsReadable)
{
    App &app = m_apps[processIdentifier];
    app.focusedReadable = focusedReadable;
    app.windowsReadable = windowsReadable;
}

void SimAccessibility::setFirstMenu(std::int64_t processIdentifier, std::optional<QList<MenuItem>> items)
{
    m_apps[processIdentifier].menu = std::move(items);
}

// Looks only at what exists, not at the permission, which callers test themselves. The pointer
// leads into m_apps, so it must not be kept across a call that adds or clears windows.
const SimAccessibility::Window *SimAccessibility::find(const AccessibilityWindow &window) const
{
    const auto app = m_apps.constFind(window.processIdentifier);
    if (app == m_apps.constEnd())
        return nullptr;
    for (const auto &[id, w] : app->windows) {
        if (id == window.id)
            return &w;
    }
    return nullptr;
}

SimAccessibility::Window *SimAccessibility::find(const AccessibilityWindow &window)
{
    // Going through the const overload means a lookup never creates an application. This object is
    // not const here, so the setters may write through the result.
    return const_cast<Window *>(std::as_const(*this).find(window));
}

bool SimAccessibility::write(const AccessibilityWindow &window, const QString &action, const QJsonValue &value, bool ok)
{
    // Failed writes are traced too, even for an id that matches no window. The ids are cast
    // because QJsonValue takes signed 64-bit integers, not unsigned ones.
    m_trace.record(u"window"_s,
        { { u"pid"_s, static_cast<qint64>(window.processIdentifier) }, { u"window"_s, static_cast<qint64>(window.id) },
            { u"action"_s, action }, { u"value"_s, value }, { u"ok"_s, ok } });
    return ok;
}

std::optional<AccessibilityWindow> SimAccessibility::focusedWindow(std::int64_t processIdentifier) const
{
    const auto app = m_apps.constFind(processIdentifier);
    if (!m_trusted || app == m_apps.constEnd() || !app->focusedReadable || !app->focused)
        return std::nullopt;
    const AccessibilityWindow focused { processIdentifier, *app->focused };
    // setFocusedWindow accepts any id, so a focus that names no window of this application is
    // reported as none.
    if (!find(focused))
        return std::nullopt;
    return focused;
}

QList<AccessibilityWindow> SimAccessibility::windows(std::int64_t processIdentifier) const
{
    QList<AccessibilityWindow> out;
    const auto app = m_apps.constFind(processIdentifier);
    // A missing permission, an unknown application and a refused read all give the same empty list
    // as an application without windows.
    if (!m_trusted || app == m_apps.constEnd() || !app->windowsReadable)
        return out;
    for (const auto &[id, w] : app->windows)
        out.append({ processIdentifier, id });
    return out;
}

std::optional<QPointF> SimAccessibility::windowPosition(const AccessibilityWindow &window) const
{
    const Window *w = find(window);
    if (!m_trusted || !w || !w->positionReadable)
        return std::nullopt;
    return w->position;
}

std::optional<QSizeF> SimAccessibility::windowSize(const AccessibilityWindow &window) const
{
    const Window *w = find(window);
    if (!m_trusted || !w || !w->sizeReadable)
        return std::nullopt;
    return w->size;
}

bool SimAccessibility::setWindowPosition(const AccessibilityWindow &window, QPointF position)
{
    Window *w = find(window);
    // The order matters: w is tested before its flag is read, so an unknown window gives false
    // instead of a null dereference.
    const bool ok = m_trusted && w && w->positionSettable;
    if (ok)
        w->position = position;
    // The trace holds the value asked for, not the one stored. A refused move to (10, 20) still
    // records [10, 20] with ok false.
    return write(window, u"position"_s, QJsonArray { position.x(), position.y() }, ok);
}

bool SimAccessibility::setWindowSize(const AccessibilityWindow &window, QSizeF size)
{
    Window *w = find(window);
    const bool ok = m_trusted && w && w->sizeSettable;
    if (ok)
        w->size = size;
    return write(window, u"size"_s, QJsonArray { size.width(), size.height() }, ok);
}

std::optional<bool> SimAccessibility::isFullScreen(const AccessibilityWindow &window) const
{
    const Window *w = find(window);
    if (!m_trusted || !w || !w->fullScreenReadable)
        return std::nullopt;
    // This may itself be none, when the attribute is readable but holds no Boolean.
    return w->fullScreen;
}

bool SimAccessibility::setFullScreen(const AccessibilityWindow &window, bool fullScreen)
{
    Window *w = find(window);
    const bool ok = m_trusted && w && w->fullScreenSettable;
    // A successful write also replaces a missing Boolean, so a readable window then answers
    // isFullScreen.
    if (ok)
        w->fullScreen = fullScreen;
    return write(window, u"fullScreen"_s, fullScreen, ok);
}

bool SimAccessibility::setMinimized(const AccessibilityWindow &window, bool minimized)
{
    Window *w = find(window);
    const bool ok = m_trusted && w && w->minimizedSettable;
    if (ok)
        w->minimized = minimized;
    return write(window, u"minimized"_s, minimized, ok);
}

bool SimAccessibility::pressButton(const AccessibilityWindow &window, AccessibilityButton button)
{
    Window *w = find(window);
    const bool fullScreen = button == AccessibilityButton::fullScreen;
    const QString name = fullScreen ? u"fullScreen"_s : u"minimize"_s;
    // A window without the button has nothing to press: the read fails and no press is made.
    if (!m_trusted || !w || (fullScreen ? w->fullScreenButton : w->minimizeButton) == Button::absent)
        return false;
    // An absent button has already returned, so false here means a button that fails; that press
    // is still traced.
    const bool ok = (fullScreen ? w->fullScreenButton : w->minimizeButton) == Button::works;
    // Full screen toggles, with a missing Boolean counted as off, so the first press turns it on.
    // The minimise button only ever sets its flag; pressing it again does not restore the window.
    if (ok && fullScreen)
        w->fullScreen = !w->fullScreen.value_or(false);
    else if (ok)
        w->minimized = true;
    return write(window, u"press"_s, name, ok);
}

std::optional<QList<AccessibilityMenuItem>> SimAccessibility::firstMenuItems(std::int64_t processIdentifier) const
{
    const auto app = m_apps.constFind(processIdentifier);
    // An empty menu is reported like an unreadable one, as none.
    if (!m_trusted || app == m_apps.constEnd() || !app->menu || app->menu->isEmpty())
        return std::nullopt;
    QList<AccessibilityMenuItem> items;
    // An item's id is its place in the menu plus 1, so 0 is never valid. Replacing the menu gives
    // the same ids to the new items.
    for (qsizetype i = 0; i < app->menu->size(); ++i)
        items.append({ static_cast<std::uint64_t>(i + 1), app->menu->at(i).title });
    return items;
}

bool SimAccessibility::pressMenuItem(std::int64_t processIdentifier, std::uint64_t itemId)
{
    const auto app = m_apps.constFind(processIdentifier);
    // With three items, ids 1 to 3 pass. The lower bound keeps itemId - 1 from wrapping around at
    // 0, and the upper one keeps the index inside the list.
    const bool known = m_trusted && app != m_apps.constEnd() && app->menu && itemId >= 1
        && itemId <= static_cast<std::uint64_t>(app->menu->size());
    const MenuItem *item = known ? &app->menu->at(static_cast<qsizetype>(itemId - 1)) : nullptr;
    const bool ok = item && item->pressable;
    // Recorded directly rather than through write, because a menu press belongs to no window and
    // so has no window field. An unknown item or one without a title gives a null value.
    m_trace.record(u"window"_s,
        { { u"pid"_s, static_cast<qint64>(processIdentifier) }, { u"action"_s, u"menu"_s },
            { u"value"_s, item && item->title ? QJsonValue(*item->title) : QJsonValue() }, { u"ok"_s, ok } });
    return ok;
}

} // namespace tobrin::sim
