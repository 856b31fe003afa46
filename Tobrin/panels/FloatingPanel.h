#pragma once

#include "Tobrin/platform/FloatingPanelService.h"
#include "Tobrin/platform/Scheduler.h"

#include <QList>
#include <QObject>
#include <QRectF>

#include <memory>
#include <optional>

namespace tobrin {

class ApplicationShell;
class PanelWindow;
class Pointer;
class Screens;

// What the three floating panels share: the window built by the first show and kept for the rest of the run (so
// the hosted view's state survives), placing, the fades, isVisible, and hiding while the program is not the active
// application. Main thread only.
class FloatingPanel : public QObject, public FloatingPanelService {
    Q_OBJECT
    Q_PROPERTY(bool isVisible READ isVisible NOTIFY isVisibleChanged)

public:
    struct Services {
        Scheduler &scheduler;
        const Screens &screens;
        const Pointer &pointer;
        ApplicationShell &shell;
    };
    struct Fades {
        double in = 0.0;
        double out = 0.0;
    };

    ~FloatingPanel() override;

    // True from show() until a fade-out started by hide() has ended; a panel hidden because the program stopped
    // being active stays visible in this sense.
    bool isVisible() const override { return m_visible; }
    // Builds the window on first use, places it, brings it to the front with the keyboard, activates the program,
    // fades it in and sets isVisible at once. A show during a fade-out keeps the panel up.
    void show() override;
    // Fades the panel out, then takes it off the screen and clears isVisible; nothing without a window or while
    // isVisible is false.
    void hide() override;
    void toggle();

    // The program stopped or started being the active application: a shown panel leaves the screen with it and
    // comes back with it, isVisible unchanged.
    void setApplicationActive(bool active);

    // The window, once the first show built it.
    PanelWindow *window() { return m_window.get(); }

Q_SIGNALS:
    void isVisibleChanged();

protected:
    FloatingPanel(Services services, Fades fades, QObject *parent = nullptr);

    // Builds the window and its hosted view; null when it cannot be built.
    virtual std::unique_ptr<PanelWindow> createWindow() = 0;
    // What the panel does first on every show, before anything else.
    virtual void willShow() { }
    // Where the window goes now; none leaves it where it is.
    virtual std::optional<QRectF> placement(const PanelWindow &window) const = 0;
    // Once, right after the first show put the window on screen.
    virtual void didBuild() { }
    // Destroys the window before the view it hosts goes.
    void destroyWindow();

    Services m_services;

private:
    void setVisible(bool visible);

    Fades m_fades;
    std::unique_ptr<PanelWindow> m_window;
    bool m_visible = false;
    bool m_hiddenByDeactivation = false;
    // The fade-outs whose end still takes the panel off the screen.
    QList<Scheduler::TimerId> m_fadeOuts;
};

} // namespace tobrin
