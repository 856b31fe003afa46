#pragma once

#include "Tobrin/app/desktop/MenuBarExtra.h"
#include "Tobrin/app/desktop/StudioWindow.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace tobrin {
class AppDelegate;
class MenuBarExtraPresenter;
class Scheduler;
} // namespace tobrin

namespace tobrin::desktop {

class DesktopApplicationShell;

// The application's two scenes: the studio window and the tray with its menu. The studio window is made the first
// time it opens, so a program started in the background holds no view; the launch decides whether it comes up. The
// application delegate adopts it one turn after it is made, so closing it only hides it; it is kept for the
// program's life, and only the pictures it drew and its platform window are freed while it is hidden.
class TobrinApp : public QObject {
    Q_OBJECT
public:
    // Builds the studio window's content, once.
    using ContentFactory = std::function<QWidget *()>;

    TobrinApp(DesktopApplicationShell &shell, Scheduler &scheduler, AppDelegate &delegate, MenuBarExtraPresenter &menu,
        ContentFactory makeContent = {}, QObject *parent = nullptr);
    ~TobrinApp() override;

    StudioWindow *studioWindow() const { return m_studioWindow; }
    MenuBarExtra &menuBarExtra() { return m_menuBarExtra; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    StudioWindow *makeStudioWindow();
    // Closes the sheets of the studio window if it is still hidden, and frees what it drew.
    void settleHiddenStudioWindow();

    DesktopApplicationShell &m_shell;
    Scheduler &m_scheduler;
    AppDelegate &m_delegate;
    ContentFactory m_makeContent;
    QPointer<StudioWindow> m_studioWindow;
    MenuBarExtra m_menuBarExtra;
};

} // namespace tobrin::desktop
