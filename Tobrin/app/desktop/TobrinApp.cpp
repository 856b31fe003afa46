#include "Tobrin/app/desktop/TobrinApp.h"

#include "Tobrin/app/AppDelegate.h"
#include "Tobrin/platform/FreedMemory.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/platform/desktop/DesktopApplicationShell.h"
#include "Tobrin/studio_keyboard/widgets/KeyFacePainter.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QPixmapCache>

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
    // Made once: the same window, as the user left it, comes back each time it opens.
    if (m_studioWindow)
        return m_studioWindow;
    // Before any of its texts is measured, so that the font cache given back when it hides holds every engine.
    SymbolRegistry::loadFont();
    m_studioWindow = new StudioWindow(m_makeContent ? m_makeContent() : nullptr);
    m_studioWindow->installEventFilter(this);
    // The content reports its window one turn after it is made.
    m_scheduler.nextTurn([self = QPointer<TobrinApp>(this), window = QPointer<StudioWindow>(m_studioWindow)] {
        if (!self || !window)
            return;
        if (const auto id = self->m_shell.idOf(window))
            self->m_delegate.adoptStudioWindow(*id);
    });
    return m_studioWindow;
}

bool TobrinApp::eventFilter(QObject *watched, QEvent *event)
{
    // Hidden by the program (closed, or sent to the background), not minimised: its drawing caches are freed one
    // turn later, unless it was shown again meanwhile. A window being destroyed hides as a plain widget.
    auto *window = event->type() == QEvent::Hide ? qobject_cast<StudioWindow *>(watched) : nullptr;
    if (window && window == m_studioWindow && !event->spontaneous()) {
        m_scheduler.nextTurn([self = QPointer<TobrinApp>(this)] {
            if (self)
                self->settleHiddenStudioWindow();
        });
    }
    return QObject::eventFilter(watched, event);
}

void TobrinApp::settleHiddenStudioWindow()
{
    if (!m_studioWindow || m_studioWindow->isVisible() || m_studioWindow->isMinimized())
        return;
    // A sheet still open closes with the window, so that its presenter hears of it and the window reopens without
    // it; a sheet's window would otherwise stay on screen alone.
    for (QWidget *opened : m_studioWindow->findChildren<QWidget *>()) {
        if (opened->isWindow() && opened->isVisible())
            opened->close();
    }
    // The pictures drawn for its widgets (shadows, key faces), the font engines that drew its texts (with their
    // glyphs and the font files they hold open) and the image the window was drawn in are made again at the next
    // show.
    QPixmapCache::clear();
    KeyFacePainter::forgetPictures();
    QFont::cleanup();
    m_studioWindow->releasePlatformWindow();
    // The pages those took go back to the system once the platform window's parts have gone, a turn later; the
    // window and its widgets stay.
    m_scheduler.nextTurn([] { releaseFreedMemory(); });
}

} // namespace tobrin::desktop
