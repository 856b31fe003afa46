// The scratchpad panel in scenarios: the view "scratchpad" is the panel as its manager shows it, on the program's
// data folder and the simulated pasteboard. Its close button and Escape hide the panel.

#include "NamedPart.h"
#include "PanelViews.h"
#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "Tobrin/panels/QuickScratchpadManager.h"
#include "Tobrin/panels/QuickScratchpadPresenter.h"
#include "Tobrin/panels/ScratchpadStore.h"
#include "Tobrin/panels/widgets/FloatingPanelWindow.h"
#include "Tobrin/panels/widgets/QuickScratchpadWidget.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "ViewRegistry.h"

#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

namespace {

// The panel's manager makes the window itself through a callback, and the view keeps plain
// pointers to that window and its content for window() and dump() to use.
class QuickScratchpadScenarioView : public ScenarioView {
public:
    explicit QuickScratchpadScenarioView(ScenarioContext &ctx)
        : m_store({ .folder = ctx.system.dataFolder, .settings = ctx.system.settings, .notice = {} })
        , m_panel(FloatingPanel::Services { .scheduler = ctx.system.scheduler,
                      .screens = ctx.system.screens,
                      .pointer = ctx.system.pointer,
                      .shell = ctx.system.applicationShell },
              m_store, ctx.system.pasteboard, [this](QuickScratchpadPresenter &view) {
                  // The pointer is noted before the window is returned, because ownership passes
                  // out of this callback with the return value.
                  auto window = FloatingPanelWindow::hosting<QuickScratchpadWidget>(view, true);
                  m_window = window.get();
                  return window;
              })
    {
        // The window must exist once show() returns, since the next line reads its content through
        // m_window. The cast there matches the widget type named in the callback.
        m_panel.show();
        m_widget = static_cast<QuickScratchpadWidget *>(&m_window->content());
    }

    QWidget &window() override { return *m_window; }

    // The text appears three times, as the presenter has it, as the editor displays it and as the
    // manager has it stored, so a scenario can tell which of them is behind.
    QJsonObject dump() override
    {
        const QuickScratchpadPresenter &p = m_widget->presenter();
        return { { u"title"_s, QuickScratchpadPresenter::kTitle.toString() }, { u"text"_s, p.text() },
            { u"editorText"_s, part<QPlainTextEdit>(u"editor"_s).toPlainText() }, { u"counts"_s, p.countsText() },
            { u"hint"_s, p.hint() },
            { u"copyAll"_s,
                QJsonObject { { u"caption"_s, part<ChipButton>(u"copyAllButton"_s).text() },
                    { u"symbol"_s, part<ChipButton>(u"copyAllButton"_s).symbol() },
                    { u"colour"_s, toJson(p.copyColour()) } } },
            { u"stored"_s, m_panel.storedContent() }, { u"panel"_s, panelJson(m_panel) } };
    }

private:
    // A part of the scratchpad found by its object name, as every other element is.
    template <class T> T &part(const QString &name) const { return scenario::part<T>(*m_widget, name); }

    // Both pointers come before m_panel so that their null initialisers run first and cannot wipe
    // out a window noted while the panel is being constructed.
    FloatingPanelWindow *m_window = nullptr;
    QuickScratchpadWidget *m_widget = nullptr;
    // Declared before the panel that is given it, so it is constructed earlier and destroyed
    // later.
    ScratchpadStore m_store;
    QuickScratchpadManager m_panel;
};

const ViewRegistry::Registration registration([](ViewRegistry &registry) {
    registry.addView(u"scratchpad"_s,
        [](ScenarioContext &ctx, const QJsonObject &) { return std::make_unique<QuickScratchpadScenarioView>(ctx); });
});

} // namespace

} // namespace tobrin::scenario
