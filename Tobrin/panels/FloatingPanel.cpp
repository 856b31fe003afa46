/*
 * Takes one window, built on demand, through showing, fading out and application switches. hide()
 * only starts the fade and a timer; the timer's callback takes the window off the screen and
 * clears m_visible, unless show() cancels it first. setApplicationActive() moves the window off
 * and on the screen without changing m_visible, and notes in m_hiddenByDeactivation that it did.
 */
#include "Tobrin/panels/FloatingPanel.h"

#include "Tobrin/panels/PanelWindow.h"
#include "Tobrin/platform/ApplicationShell.h"

#include <memory>

namespace tobrin {

FloatingPanel::FloatingPanel(Services services, Fades fades, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_fades(fades)
{
}

FloatingPanel::~FloatingPanel()
{
    // The callbacks capture this, so none may still be due once the panel is gone.
    for (const Scheduler::TimerId id : std::as_const(m_fadeOuts))
        m_services.scheduler.cancel(id);
}

void FloatingPanel::destroyWindow() { m_window.reset(); }

void FloatingPanel::show()
{
    willShow();
    const bool first = !m_window;
    if (first)
        m_window = createWindow();
    // m_visible is unchanged here, and the next show() tries to build again.
    if (!m_window)
        return;
    if (const std::optional<QRectF> frame = placement(*m_window))
        m_window->setFrame(*frame);
    // A fade-out still running would take the panel shown now off the screen.
    for (const Scheduler::TimerId id : std::as_const(m_fadeOuts))
        m_services.scheduler.cancel(id);
    m_fadeOuts.clear();
    m_hiddenByDeactivation = false;
    m_window->setAlpha(0.0);
    // The panel first: activating the program then finds it on screen and keeps the keyboard there, leaving the
    // program's other windows where they are.
    m_window->makeKeyAndOrderFront();
    m_services.shell.activate();
    m_window->animateAlpha(1.0, m_fades.in);
    if (first)
        didBuild();
    setVisible(true);
}

void FloatingPanel::hide()
{
    // m_visible stays true during a fade, so a second hide() adds a second timer; hence a list of
    // ids.
    if (!m_window || !m_visible)
        return;
    m_window->animateAlpha(0.0, m_fades.out);
    // The id exists only once after() returns, so the callback reads it through shared storage.
    const auto id = std::make_shared<Scheduler::TimerId>();
    *id = m_services.scheduler.after(m_fades.out, [this, id] {
        m_fadeOuts.removeOne(*id);
        m_window->orderOut();
        m_hiddenByDeactivation = false;
        setVisible(false);
    });
    m_fadeOuts.append(*id);
}

void FloatingPanel::toggle()
{
    if (m_visible)
        hide();
    else
        show();
}

void FloatingPanel::setApplicationActive(bool active)
{
    if (!m_window || !m_visible)
        return;
    if (!active && m_window->isOnScreen()) {
        m_window->orderOut();
        // While a fade-out is due the window stays off the screen, as the panel is already on its
        // way out.
        m_hiddenByDeactivation = true;
    } else if (active && m_hiddenByDeactivation && m_fadeOuts.isEmpty()) {
        m_hiddenByDeactivation = false;
        m_window->setAlpha(1.0);
        m_window->orderFront();
    }
}

void FloatingPanel::setVisible(bool visible)
{
    m_visible = visible;
    Q_EMIT isVisibleChanged();
}

} // namespace tobrin
