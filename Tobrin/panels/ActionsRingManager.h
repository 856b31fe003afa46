#pragma once

#include "Tobrin/panels/FloatingPanel.h"

#include <functional>
#include <memory>

namespace tobrin {

class ActionsRingPresenter;
struct ConfiguredAction;

// The actions ring: hosts the ring's view, 340 by 340 points, centred on the pointer wherever it is (not kept
// inside any screen). A chosen action hides the ring and goes to the executor at once.
class ActionsRingManager : public FloatingPanel {
    Q_OBJECT

public:
    static constexpr double kSize = 340.0;
    static constexpr Fades kFades { .in = 0.18, .out = 0.15 };

    // Performs the chosen action as a key press would, counting its use.
    using Perform = std::function<void(const ConfiguredAction &)>;
    using WindowFactory = std::function<std::unique_ptr<PanelWindow>(ActionsRingPresenter &)>;

    ActionsRingManager(Services services, Perform perform, WindowFactory windowFactory, QObject *parent = nullptr);
    ~ActionsRingManager() override;

    // The view, once the first show built it.
    ActionsRingPresenter *view() { return m_view.get(); }
    // The ring's selection: hides the ring, then performs the action.
    void select(const ConfiguredAction &action);

protected:
    std::unique_ptr<PanelWindow> createWindow() override;
    std::optional<QRectF> placement(const PanelWindow &window) const override;

private:
    Perform m_perform;
    WindowFactory m_windowFactory;
    std::unique_ptr<ActionsRingPresenter> m_view;
};

} // namespace tobrin
