// The actions ring in scenarios: the view "actionsRing" is the ring as its manager shows it, centred on the
// simulated pointer. A chosen action hides the ring and goes to the program's executor, which counts and performs
// it; the centre hides the ring.

#include "PanelViews.h"
#include "ScenarioContext.h"
#include "ScenarioProgram.h"
#include "Tobrin/panels/ActionsRingManager.h"
#include "Tobrin/panels/ActionsRingPresenter.h"
#include "Tobrin/panels/widgets/ActionsRingWidget.h"
#include "Tobrin/panels/widgets/FloatingPanelWindow.h"
#include "ViewRegistry.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

namespace {

// Builds the ring's manager from the scenario's simulated services and reads its state back as
// JSON. The constructor gives the manager one callback that runs a chosen action and one that
// builds the window, then shows the panel at once, so window() and dump() work on a ring that has
// already been shown. The view keeps plain pointers to the window and its content, while the
// manager's side holds the window.
class ActionsRingScenarioView : public ScenarioView {
public:
    explicit ActionsRingScenarioView(ScenarioContext &ctx)
        : m_panel(
            FloatingPanel::Services { .scheduler = ctx.system.scheduler,
                .screens = ctx.system.screens,
                .pointer = ctx.system.pointer,
                .shell = ctx.system.applicationShell },
            [&ctx](const ConfiguredAction &action) { ctx.program().engine.executor.execute(action); },
            [this](ActionsRingPresenter &view) {
                // The address is noted before the return hands the window over, as window() needs
                // it later.
                auto window = FloatingPanelWindow::hosting<ActionsRingWidget>(view, false);
                m_window = window.get();
                return window;
            })
    {
        // Must come before the next line: m_window is null until the window callback has run.
        m_panel.show();
        m_widget = static_cast<ActionsRingWidget *>(&m_window->content());
    }

    QWidget &window() override { return *m_window; }

    QJsonObject dump() override
    {
        QJsonArray entries;
        for (const ActionsRingEntry &e : m_panel.view()->entries()) {
            // Offsets are rounded to one decimal place: 70.71 becomes 707.1, then 707, then 70.7.
            entries.append(QJsonObject { { u"title"_s, e.title }, { u"icon"_s, e.icon },
                { u"action"_s, rawValue(e.action.action) },
                { u"offset"_s,
                    QJsonArray { std::round(e.offset.x() * 10) / 10, std::round(e.offset.y() * 10) / 10 } } });
        }
        return { { u"centre"_s,
                     QJsonObject { { u"title"_s, ActionsRingPresenter::kCentreTitle.toString() },
                         { u"symbol"_s, ActionsRingPresenter::kCentreSymbol.toString() } } },
            { u"entries"_s, entries }, { u"panel"_s, panelJson(m_panel) } };
    }

private:
    FloatingPanelWindow *m_window = nullptr;
    ActionsRingWidget *m_widget = nullptr;
    // Declared after the pointers, so they are initialised before the manager whose callback
    // writes m_window, and the manager is destroyed first.
    ActionsRingManager m_panel;
};

const ViewRegistry::Registration registration([](ViewRegistry &registry) {
    registry.addView(u"actionsRing"_s,
        [](ScenarioContext &ctx, const QJsonObject &) { return std::make_unique<ActionsRingScenarioView>(ctx); });
});

} // namespace

} // namespace tobrin::scenario
