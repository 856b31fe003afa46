#pragma once

#include "Tobrin/platform/ApplicationShell.h"

#include <QHash>
#include <QJsonObject>
#include <QMap>

namespace tobrin::sim {

class SimTrace;

// The program's standing on the simulated desktop, as the test sets it. Its windows live in memory; every
// request is recorded (kinds "policy", "window", "activate", "terminate") and the delegates hear what the
// real application would tell them.
class SimApplicationShell : public ApplicationShell {
public:
    SimApplicationShell() = default;
    explicit SimApplicationShell(SimTrace &trace)
        : m_trace(&trace)
    {
    }

    bool isActive() const override;

    // Becoming active tells the delegate, as the system would; becoming active or inactive tells the observers.
    void setActive(bool active);

    void setDelegate(Delegate *delegate) override { m_delegate = delegate; }
    ObserverId addActivationObserver(std::function<void()> observer) override;
    void removeActivationObserver(ObserverId id) override { m_activationObservers.remove(id); }
    ObserverId addDeactivationObserver(std::function<void()> observer) override;
    void removeDeactivationObserver(ObserverId id) override { m_deactivationObservers.remove(id); }
    ActivationPolicy activationPolicy() const override { return m_policy; }
    void setActivationPolicy(ActivationPolicy policy) override;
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

    // What the test or the user does to the program.
    WindowId addWindow(const QString &title, bool isPanel = false, bool visible = false);
    void setMiniaturized(WindowId id, bool miniaturized);
    void setStudioSceneTitle(const QString &title) { m_studioSceneTitle = title; }
    // Tells the delegate that launching has finished.
    void finishLaunching();
    // The user starts the program again while it runs (a click on its Dock icon).
    bool reopen();
    void openUrls(const QList<QUrl> &urls);
    // The user clicks the window's close button; true when the window closed.
    bool userClosesWindow(WindowId id);
    bool isTerminated() const { return m_terminated; }
    std::optional<WindowId> keyWindow() const { return m_key; }
    WindowDelegate *windowDelegate(WindowId id) const { return m_windowDelegates.value(id); }

private:
    Window *find(WindowId id);
    void record(const QString &kind, const QJsonObject &fields);
    void recordWindow(const Window &window, const QString &action);
    void resignKey();

    SimTrace *m_trace = nullptr;
    Delegate *m_delegate = nullptr;
    QMap<ObserverId, std::function<void()>> m_activationObservers;
    QMap<ObserverId, std::function<void()>> m_deactivationObservers;
    ObserverId m_nextObserverId = 1;
    bool m_active = false;
    bool m_terminated = false;
    ActivationPolicy m_policy = ActivationPolicy::regular;
    QList<Window> m_windows;
    QHash<WindowId, WindowDelegate *> m_windowDelegates;
    std::optional<WindowId> m_key;
    WindowId m_nextId = 1;
    QString m_studioSceneTitle = QStringLiteral("Studio");
};

} // namespace tobrin::sim
