// The clipboard history panel in scenarios: the view "clipboardHistory" is the panel as its manager shows it (the
// history comes into being then and loads what is stored, and the frontmost application becomes the paste target).
// Its close button and Escape hide the panel; a chosen entry hides it and goes through the history's paste-back.
// While the view is open, the call "clipboardAddClips" {"texts": [...]} records texts as copies would, oldest
// first.

#include "NamedPart.h"
#include "PanelViews.h"
#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "ScenarioProgram.h"
#include "ScenarioRegistry.h"
#include "Tobrin/panels/ClipboardHistoryHUDManager.h"
#include "Tobrin/panels/ClipboardHistoryPresenter.h"
#include "Tobrin/panels/LazyClipboardHistory.h"
#include "Tobrin/panels/widgets/ClipboardHistoryList.h"
#include "Tobrin/panels/widgets/ClipboardHistoryWidget.h"
#include "Tobrin/panels/widgets/FloatingPanelWindow.h"
#include "ViewRegistry.h"

#include <QJsonArray>
#include <QLineEdit>

#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

namespace {

// Builds the history and its panel on the simulated system, and lets a scenario point at rows,
// read the panel as JSON and add texts. The panel and the call "clipboardAddClips" reach the same
// lazily made history through shared(), so added texts land in the history the panel was given.
// Rows are painted by one list widget, so rowPart() turns a name into a row number and a part,
// which element() and elementRect() use to find the place inside the list. The call works only
// while the view is open, because the view owns the history.
QJsonObject rowJson(const ClipboardHistoryRow &row)
{
    return QJsonObject { { u"marker"_s, row.badge.isEmpty() ? u"dot"_s : row.badge }, { u"preview"_s, row.preview },
        { u"chars"_s, row.characterCount }, { u"time"_s, row.time }, { u"pinned"_s, row.item.isPinned },
        { u"pinSymbol"_s, row.pinSymbol }, { u"pinColour"_s, toJson(row.pinColour) },
        { u"border"_s, toJson(row.border) } };
}

// The row and part an element name points at: "row3", "row3.pin", "row3.delete".
std::optional<std::pair<int, ClipboardHistoryList::Part>> rowPart(const QString &name)
{
    // The part before the first dot has to name a row. Names that do not fit give nullopt, and the
    // callers then treat them as ordinary element names.
    const QString rowName = name.section(u'.', 0, 0);
    if (!rowName.startsWith(u"row"))
        return std::nullopt;
    bool ok = false;
    const int row = rowName.mid(3).toInt(&ok);
    // Writing the number back and comparing allows just one spelling for each row: "row03" parses
    // as 3, but "row3" is not "row03", so it is refused.
    if (!ok || row < 0 || rowName != u"row%1"_s.arg(row))
        return std::nullopt;
    // Takes everything after the first dot, so "row3.pin.x" gives "pin.x", which matches no part.
    // "row3" gives an empty text and means the row itself.
    const QString part = name.section(u'.', 1);
    if (part.isEmpty())
        return std::pair { row, ClipboardHistoryList::Part::row };
    if (part == u"pin")
        return std::pair { row, ClipboardHistoryList::Part::pin };
    if (part == u"delete")
        return std::pair { row, ClipboardHistoryList::Part::remove };
    return std::nullopt;
}

class ClipboardHistoryScenarioView : public ScenarioView {
public:
    explicit ClipboardHistoryScenarioView(ScenarioContext &ctx)
    {
        auto &program = ctx.program();
        // The services are named in the order their struct declares them, as C++ requires of
        // designated initialisers; a reordered line does not compile.
        m_history = std::make_unique<LazyClipboardHistory>(
            ClipboardHistoryManager::Services { .pasteboard = ctx.system.pasteboard,
                .storage = { .folder = ctx.system.dataFolder,
                    .settings = ctx.system.settings,
                    .notice = [&program](const QString &text) { program.reports.log.write(text); } },
                .scheduler = ctx.system.scheduler,
                .clock = ctx.system.clock,
                .log = program.reports.log,
                .workspace = ctx.system.workspace,
                .keys = program.engine.keys,
                .testEnvironment = program.engine.testEnvironment });
        // Made after m_history, because the callback that hands out the history goes through that
        // pointer. The callback fetches the history when it is called, not here.
        m_panel = std::make_unique<ClipboardHistoryHUDManager>(
            FloatingPanel::Services { .scheduler = ctx.system.scheduler,
                .screens = ctx.system.screens,
                .pointer = ctx.system.pointer,
                .shell = ctx.system.applicationShell },
            ctx.system.workspace, ctx.system.processInfo,
            [this]() -> ClipboardHistoryManager & { return m_history->shared(); },
            [this](ClipboardHistoryPresenter &view) {
                auto widget = FloatingPanelWindow::hosting<ClipboardHistoryWidget>(view, true);
                // Noted before the return hands the widget over; the view keeps the address but
                // not the ownership.
                m_window = widget.get();
                return widget;
            });
        // Must come before the next line, which follows m_window: the pointer is null until the
        // window callback has run. The cast there fits because that callback always hosts a
        // ClipboardHistoryWidget.
        m_panel->show();
        m_widget = static_cast<ClipboardHistoryWidget *>(&m_window->content());
    }

    QWidget &window() override { return *m_window; }
    // For "clipboardAddClips", which needs the very history the panel works on.
    ClipboardHistoryManager &history() { return m_history->shared(); }

    QWidget *element(const QString &name) override
    {
        // "row3", "row3.pin", "row3.delete"; rows that are not shown are not there.
        if (const auto part = rowPart(name)) {
            ClipboardHistoryList &list = shownList();
            const QRect area = list.partRect(part->first, part->second);
            // An empty rectangle means there is no such row or part to point at. The list's
            // visibility is tested as well, so rows of a hidden list count as not there.
            if (area.isEmpty() || !list.isVisible())
                return nullptr;
            // Scrolling can move the row, so elementRect() asks the list for the rectangle again
            // instead of reusing this one.
            list.scrollIntoView(area);
            return list.viewport();
        }
        return ScenarioView::element(name);
    }

    // A row and its buttons are painted inside the list: a person points at them there.
    QRect elementRect(const QString &name, QWidget &widget) override
    {
        // The same parser as in element(), so the two cannot disagree on which names are rows.
        if (const auto part = rowPart(name))
            return shownList().partRect(part->first, part->second);
        return ScenarioView::elementRect(name, widget);
    }

    QJsonObject dump() override
    {
        // Rows, footer count and empty state come from the presenter, while the search text, focus
        // and button visibility are read from the widgets, so the dump also shows whether the
        // widgets follow the presenter.
        const ClipboardHistoryPresenter &p = m_widget->presenter();
        QJsonArray rows;
        for (const ClipboardHistoryRow &row : p.rows())
            rows.append(rowJson(row));
        QJsonObject out { { u"title"_s, ClipboardHistoryPresenter::kTitle.toString() },
            { u"hint"_s, ClipboardHistoryPresenter::kHint.toString() },
            { u"search"_s,
                QJsonObject { { u"text"_s, part<QLineEdit>(u"searchField"_s).text() },
                    { u"placeholder"_s, part<QLineEdit>(u"searchField"_s).placeholderText() },
                    { u"clearButton"_s, part<SymbolButton>(u"clearSearchButton"_s).isVisible() },
                    { u"focused"_s, part<QLineEdit>(u"searchField"_s).hasFocus() } } },
            { u"rows"_s, rows },
            { u"footer"_s,
                QJsonObject { { u"count"_s, p.footerCount() },
                    { u"clearHistory"_s, part<TextButton>(u"clearHistoryButton"_s).isVisible() } } },
            { u"border"_s, toJson(ClipboardHistoryPresenter::style().cardBorder) },
            { u"panel"_s, panelJson(*m_panel) } };
        // Without a previous application the key is left out, not set to null. "empty" below works
        // the same way, so a scenario can test for the key itself.
        if (const auto &target = m_panel->previousFrontmostApp())
            out.insert(u"pasteTarget"_s, target->bundleIdentifier);
        if (p.showsEmptyState()) {
            out.insert(u"empty"_s,
                QJsonObject { { u"symbol"_s, ClipboardHistoryPresenter::kEmptySymbol.toString() },
                    { u"title"_s, p.emptyTitle() },
                    { u"subtitle"_s, ClipboardHistoryPresenter::kEmptySubtitle.toString() } });
        }
        return out;
    }

private:
    // A part of the panel found by its object name, as every other element is.
    template <class T> T &part(const QString &name) const { return scenario::part<T>(*m_widget, name); }
    ClipboardHistoryList &shownList() const { return part<ClipboardHistoryList>(u"list"_s); }

    // Declared before m_panel and so destroyed after it: the panel's callback uses the history and
    // must not outlive it. The two plain pointers below refer to the window the panel was given
    // and are not deleted here.
    std::unique_ptr<LazyClipboardHistory> m_history;
    std::unique_ptr<ClipboardHistoryHUDManager> m_panel;
    FloatingPanelWindow *m_window = nullptr;
    ClipboardHistoryWidget *m_widget = nullptr;
};

const ViewRegistry::Registration viewRegistration([](ViewRegistry &registry) {
    registry.addView(u"clipboardHistory"_s,
        [](ScenarioContext &ctx, const QJsonObject &) { return std::make_unique<ClipboardHistoryScenarioView>(ctx); });
});

const ScenarioRegistry::Registration callRegistration([](ScenarioRegistry &registry) {
    registry.addCall(u"clipboardAddClips"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        const QJsonValue texts = ScenarioContext::require(args, u"texts"_s);
        if (!texts.isArray())
            throw ScenarioError { u"argument \"texts\" must be an array of strings"_s };
        const auto open = ctx.views().views.find(u"clipboardHistory"_s);
        // The views are stored by their base type, so the cast is needed to reach history(). A
        // view that is not open and one of another class both end as null and give the same error.
        auto *view = open == ctx.views().views.end() ? nullptr
                                                     : dynamic_cast<ClipboardHistoryScenarioView *>(open->second.get());
        if (!view)
            throw ScenarioError { u"the view \"clipboardHistory\" is not open"_s };
        // Texts are checked and added one at a time, so the order of the array is the order of
        // copying. With ["a", 5] the text "a" is already recorded when the 5 throws.
        for (const QJsonValue &text : texts.toArray()) {
            if (!text.isString())
                throw ScenarioError { u"argument \"texts\" must be an array of strings"_s };
            view->history().addClipManually(text.toString());
        }
        // This is the size of the whole history, earlier entries included, not the number of texts
        // just added.
        return static_cast<qint64>(view->history().items().size());
    });
});

} // namespace

} // namespace tobrin::scenario
