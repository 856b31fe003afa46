#pragma once

#include "Tobrin/platform/ApplicationShell.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace tobrin::desktop {

// The program as a Qt widgets application. Its windows are its ordinary top-level widgets and its floating
// panels (tool windows); menus, tool tips and dialogs are never listed. There is no Dock here: the activation
// policy is kept as state only. The application object must exist.
class DesktopApplicationShell : public QObject, public ApplicationShell {
    Q_OBJECT
public:
    explicit DesktopApplicationShell(QObject *parent = nullptr);
    ~DesktopApplicationShell() override;

    bool isActive() const override;
    void setDelegate(Delegate *delegate) override { m_delegate = delegate; }
    ObserverId addActivationObserver(std::function<void()> observer) override;
    void removeActivationObserver(ObserverId id) override { m_activationObservers.remove(id); }
    ObserverId addDeactivationObserver(std::function<void()> observer) override;
    void removeDeactivationObserver(ObserverId id) override { m_deactivationObservers.remove(id); }
    ActivationPolicy activationPolicy() const override { return m_policy; }
    void setActivationPolicy(ActivationPolicy policy) override { m_policy = policy; }
    void activate() override;
    void terminate() override;
    QList<Window> windows() const override;
    std::optional<Window> window(WindowId id) const override;
    void setWindowVisible(WindowId id, bool visible) override;
    void deminiaturize(WindowId id) override;
    void makeKeyAndOrderFront(WindowId id) override;
    void orderFrontRegardless(WindowId id) override;
    void orderOut(WindowId id) override;
    void setWindowDelegate(WindowId id, WindowDelegate *delegate) override;
    void openStudioScene() override;

    // What builds the studio window when the program has none; the widget is found again by its object name.
    void setStudioScene(const QString &objectName, std::function<QWidget *()> factory);
    // The id under which the widget is listed; none when it is no window of the program.
    std::optional<WindowId> idOf(QWidget *widget) const;

    // Tells the delegate that launching has finished; call once the event loop runs.
    void finishLaunching();
    // The user started the program again while it runs (a second launch), with or without URLs.
    void reopen();
    void openUrls(const QList<QUrl> &urls);
    // The widget behind a listed window; null once it is gone.
    QWidget *widget(WindowId id) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the widget is a window the program lists, and then whether it is a panel.
    static std::optional<bool> listedKind(const QWidget *widget);
    WindowId track(QWidget *widget) const;

    Delegate *m_delegate = nullptr;
    QMap<ObserverId, std::function<void()>> m_activationObservers;
    QMap<ObserverId, std::function<void()>> m_deactivationObservers;
    // Whether the application was active at its last change of state: Qt reports the steps from inactive to hidden
    // as changes too.
    bool m_active = false;
    ObserverId m_nextObserverId = 1;
    ActivationPolicy m_policy = ActivationPolicy::regular;
    QString m_sceneName;
    std::function<QWidget *()> m_sceneFactory;
    mutable QHash<WindowId, QPointer<QWidget>> m_windows;
    QHash<WindowId, WindowDelegate *> m_windowDelegates;
    mutable WindowId m_nextId = 1;
    bool m_terminating = false;
};

} // namespace tobrin::desktop
