/*
 * Shows the clipboard history near the pointer and pastes a chosen entry into the application that
 * was in front. willShow records that application and asks the history to look for a fresh copy;
 * createWindow joins the view to the history; pasteItem closes the panel and hands over entry and
 * target. The history is reached through m_history() at each use, so the first use creates it.
 */
#include "Tobrin/panels/ClipboardHistoryHUDManager.h"

#include "Tobrin/panels/ClipboardHistoryManager.h"
#include "Tobrin/panels/ClipboardHistoryPresenter.h"
#include "Tobrin/panels/PanelWindow.h"
#include "Tobrin/platform/Pointer.h"
#include "Tobrin/platform/ProcessInfo.h"
#include "Tobrin/platform/Screens.h"

#include <algorithm>

namespace tobrin {

ClipboardHistoryHUDManager::ClipboardHistoryHUDManager(Services services, Workspace &workspace,
    const ProcessInfo &processInfo, History history, WindowFactory windowFactory, QObject *parent)
    : FloatingPanel(services, kFades, parent)
    , m_workspace(workspace)
    , m_processInfo(processInfo)
    , m_history(std::move(history))
    , m_windowFactory(std::move(windowFactory))
{
}

// The window is built on *m_view, so it must be gone before the members are destroyed.
ClipboardHistoryHUDManager::~ClipboardHistoryHUDManager() { destroyWindow(); }

void ClipboardHistoryHUDManager::willShow()
{
    // Opened over the program itself, the panel keeps pasting where an earlier opening would have.
    if (const std::optional<RunningApplication> front = m_workspace.frontmostApplication()) {
        const std::optional<QString> own = m_processInfo.bundleIdentifier();
        const std::optional<QString> theirs
            = front->bundleIdentifier.isEmpty() ? std::nullopt : std::optional(front->bundleIdentifier);
        // An empty identifier became nullopt above, so two processes without one compare equal and
        // the earlier target stays.
        if (theirs != own)
            m_previousFrontmostApp = front;
    }
    // Picks up a copy made since the last poll. The read finishes through a callback, so the new
    // row may arrive after this returns.
    m_history().checkForNewClips();
}

std::unique_ptr<PanelWindow> ClipboardHistoryHUDManager::createWindow()
{
    m_view = std::make_unique<ClipboardHistoryPresenter>(
        m_history(), [this] { hide(); }, [this](const ClipboardItem &item) { pasteItem(item); });
    std::unique_ptr<PanelWindow> window = m_windowFactory(*m_view);
    if (!window)
        m_view.reset();
    return window;
}

QRectF ClipboardHistoryHUDManager::frameFor(QPointF pointer, const QRectF &visible)
{
    const double minX = visible.x();
    const double minY = visible.y();
    const double maxX = visible.x() + visible.width();
    const double maxY = visible.y() + visible.height();
    // When the frame is too small for the panel and its margins, the lower bound wins.
    const double x = std::max(minX + kMargin, std::min(maxX - kWidth - kMargin, pointer.x() - kWidth / 2));
    // In a visible frame of 1440 by 900 at the origin, a pointer at (1400, 100) gives x = min(960,
    // 1170) = 960 and y = max(20, -140) = 20.
    const double y = std::max(minY + kMargin, std::min(maxY - kHeight - kMargin, pointer.y() - kHeight / 2));
    return { x, y, kWidth, kHeight };
}

std::optional<QRectF> ClipboardHistoryHUDManager::placement(const PanelWindow &) const
{
    const std::optional<ScreenInfo> main = m_services.screens.mainScreen();
    if (!main)
        return std::nullopt;
    return frameFor(m_services.pointer.location(), main->visibleFrame);
}

void ClipboardHistoryHUDManager::pasteItem(const ClipboardItem &item)
{
    // Taken before hide(), so nothing that hiding sets off can change the target.
    const std::optional<RunningApplication> target = m_previousFrontmostApp;
    // A copy: hiding or pasting may change the list the item lives in.
    const ClipboardItem chosen = item;
    hide();
    m_history().pasteItem(chosen, target);
}

} // namespace tobrin
