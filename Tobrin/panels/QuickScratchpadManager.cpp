/*
 * Supplies the scratchpad's view, window and position to the show and hide sequence of
 * FloatingPanel. The view gets a callback to hide(), so it can close the panel that hosts it.
 */
#include "Tobrin/panels/QuickScratchpadManager.h"

#include "Tobrin/panels/PanelWindow.h"
#include "Tobrin/panels/QuickScratchpadPresenter.h"
#include "Tobrin/panels/ScratchpadStore.h"
#include "Tobrin/platform/Screens.h"

namespace tobrin {

QuickScratchpadManager::QuickScratchpadManager(
    Services services, ScratchpadStore &store, Pasteboard &pasteboard, WindowFactory windowFactory, QObject *parent)
    : FloatingPanel(services, kFades, parent)
    , m_store(store)
    , m_pasteboard(pasteboard)
    , m_windowFactory(std::move(windowFactory))
{
}

// m_view is destroyed before the base class's window, so the window that refers to it has to go
// first, here.
QuickScratchpadManager::~QuickScratchpadManager() { destroyWindow(); }

QString QuickScratchpadManager::storedContent() const { return m_store.text(); }

void QuickScratchpadManager::setStoredContent(const QString &text) { m_store.setText(text); }

void QuickScratchpadManager::clear() { setStoredContent({}); }

std::unique_ptr<PanelWindow> QuickScratchpadManager::createWindow()
{
    m_view
        = std::make_unique<QuickScratchpadPresenter>(m_store, m_pasteboard, m_services.scheduler, [this] { hide(); });
    std::unique_ptr<PanelWindow> window = m_windowFactory(*m_view);
    // Without a window the view goes too, so view() stays null until a build succeeds.
    if (!window)
        m_view.reset();
    return window;
}

QRectF QuickScratchpadManager::frameFor(const QRectF &visible)
{
    const QPointF middle = visible.center();
    // y grows upwards, so adding kRaise lifts the panel: a 1440 by 900 frame at the origin gives x
    // 720 - 260 = 460 and y 450 - 190 + 50 = 310.
    return { middle.x() - kWidth / 2, middle.y() - kHeight / 2 + kRaise, kWidth, kHeight };
}

std::optional<QRectF> QuickScratchpadManager::placement(const PanelWindow &) const
{
    const std::optional<ScreenInfo> main = m_services.screens.mainScreen();
    if (!main)
        return std::nullopt;
    return frameFor(main->visibleFrame);
}

void QuickScratchpadManager::didBuild() { m_view->appear(); }

} // namespace tobrin
