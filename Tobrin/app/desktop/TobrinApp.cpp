#include "Tobrin/app/desktop/TobrinApp.h"

#include "Tobrin/app/AppDelegate.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/platform/desktop/DesktopApplicationShell.h"

namespace tobrin::desktop {

TobrinApp::TobrinApp(DesktopApplicationShell &shell, Scheduler &scheduler, AppDelegate &delegate,
    MenuBarExtraPresenter &menu, ContentFactory makeContent, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_scheduler(scheduler)
    , m_delegate(delegate)
    , m_makeContent(std::move(makeContent))
    , m_menuBarExtra(menu)
{
    // The window is made when it is first opened: a program started in the background holds no view.
    m_shell.setStudioScene(StudioWindow::sceneId.toString(), [this] { return makeStudioWindow(); });
}

TobrinApp::~TobrinApp() { delete m_studioWindow.data(); }

StudioWindow *TobrinApp::makeStudioWindow()
{
    delete m_studioWindow.data();
    m_studioWindow = new StudioWindow(m_makeContent ? m_makeContent() : nullptr);
    // The content reports its window one turn after it is made.
    m_scheduler.nextTurn([self = QPointer<TobrinApp>(this), window = QPointer<StudioWindow>(m_studioWindow)] {
        if (!self || !window)
            return;
        if (const auto id = self->m_shell.idOf(window))
            self->m_delegate.adoptStudioWindow(*id);
    });
    return m_studioWindow;
}

} // namespace tobrin::desktop
