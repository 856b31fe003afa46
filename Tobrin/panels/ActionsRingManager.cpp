/*
 * Hosts the ring of quick actions in a floating panel. createWindow builds the presenter with
 * callbacks into this object before the factory makes a window for it; a picked entry returns
 * through select.
 */
#include "Tobrin/panels/ActionsRingManager.h"

#include "Tobrin/panels/ActionsRingPresenter.h"
#include "Tobrin/panels/PanelWindow.h"
#include "Tobrin/platform/Pointer.h"

namespace tobrin {

ActionsRingManager::ActionsRingManager(Services services, Perform perform, WindowFactory windowFactory, QObject *parent)
    : FloatingPanel(services, kFades, parent)
    , m_perform(std::move(perform))
    , m_windowFactory(std::move(windowFactory))
{
}

// The window has to go first: it was built on *m_view, which is destroyed before the base class
// is.
ActionsRingManager::~ActionsRingManager() { destroyWindow(); }

std::unique_ptr<PanelWindow> ActionsRingManager::createWindow()
{
    m_view = std::make_unique<ActionsRingPresenter>(
        [this](const ConfiguredAction &action) { select(action); }, [this] { hide(); });
    std::unique_ptr<PanelWindow> window = m_windowFactory(*m_view);
    if (!window)
        m_view.reset();
    return window;
}

std::optional<QRectF> ActionsRingManager::placement(const PanelWindow &window) const
{
    // Only the origin moves; the size stays the window's own.
    QRectF frame = window.frame();
    const QPointF pointer = m_services.pointer.location();
    // With a 340-point frame and the pointer at (10, 10), the origin becomes (-160, -160).
    frame.moveTo(pointer.x() - frame.width() / 2, pointer.y() - frame.height() / 2);
    return frame;
}

void ActionsRingManager::select(const ConfiguredAction &action)
{
    // A copy: the entry's record belongs to the view.
    const ConfiguredAction chosen = action;
    hide();
    if (m_perform)
        m_perform(chosen);
}

} // namespace tobrin
