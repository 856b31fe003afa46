// The open-application card in scenarios: the view "openApplicationCard", the card for one key (argument "key",
// F5 by default) with the picker's chooser of installed applications, on the program's profile store and the
// simulated applications folders. Its test button runs the key's configuration through the program's executor.

#include "NamedPart.h"
#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "ScenarioProgram.h"
#include "ScenarioRegistry.h"
#include "Tobrin/configuration_views/widgets/OpenApplicationCard.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/ApplicationListView.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "ViewRegistry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

namespace {

// An optional that holds a value becomes that value, even when it is an empty text. One that holds
// nothing becomes JSON null, so the member stays in the dump instead of dropping out.
QJsonValue optionalJson(const auto &text) { return text ? QJsonValue(*text) : QJsonValue(); }

// Rows of the application list go by "app.0", "app.1" and so on. dump() lists these names,
// element() turns one back into the list's viewport after scrolling the row into view, and
// elementRect() gives the row's rectangle inside the list. Names of other elements are left to
// ScenarioView.
class OpenApplicationCardView : public ScenarioView {
public:
    OpenApplicationCardView(ScenarioContext &ctx, FKey key, bool searching)
        : m_chooser(ctx.program().keyProfile, ctx.system.applicationFolders, ctx.system.scheduler, key)
    {
        m_panel.setObjectName(u"actionPicker"_s);
        m_panel.resize(420, 560);
        m_panel.setAutoFillBackground(true);
        QPalette colours = m_panel.palette();
        colours.setColor(QPalette::Window, QColor::fromRgbF(0.08f, 0.08f, 0.09f));
        m_panel.setPalette(colours);
        auto *column = new QVBoxLayout(&m_panel);
        // The panel is 420 wide, so margins of 8 on both sides leave 420 - 16 = 404 for the card.
        column->setContentsMargins(8, 12, 8, 12);
        m_card = new OpenApplicationCard(
            std::make_unique<OpenApplicationCardPresenter>(ctx.program().keyProfile, m_chooser), &m_panel);
        m_card->setPickerSearching(searching);
        // The picker's test button runs the key's configuration as it is stored.
        auto *test = new ChipButton;
        test->setObjectName(u"testButton"_s);
        test->setSymbol(u"play.fill"_s);
        test->setText(u"Test Action Now"_s);
        test->setStyle(ChipButton::Style { .font = { 10.0, FontWeight::bold },
            .symbolSize = 10.0,
            .foreground = palette::black,
            .fill = palette::mintTeal,
            .cornerRadius = 6.0,
            .horizontalPadding = 12.0,
            .verticalPadding = 6.0 });
        test->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Engine &engine = ctx.program().engine;
        // The configuration is asked of the presenter at each click, so a change made after the
        // view opened is the one that runs. The button is also the context object, which ends the
        // connection when the button is destroyed.
        QObject::connect(test, &QAbstractButton::clicked, test,
            [this, &engine] { engine.executor.execute(m_card->presenter().config()); });
        m_card->setTestButton(test);
        column->addWidget(m_card);
        // The stretch takes the spare height, so the card stays at the top of the panel.
        column->addStretch();
        // Qt counts a child as visible only while its ancestors are shown, and dump() decides by
        // isVisible() what to report. Without this call it would stop after the header.
        m_panel.show();
    }

    QWidget &window() override { return m_panel; }

    QWidget *element(const QString &name) override
    {
        if (name.startsWith(u"app.")) {
            bool ok = false;
            const int position = name.mid(4).toInt(&ok);
            ApplicationListView &list = part<ApplicationListView>(*m_card, u"list"_s);
            // For "app.2" the position is 2. A suffix that is no number, or a row whose rectangle
            // is empty, counts as an element that is not there and is answered with null, not with
            // an error.
            if (!ok || list.rowRect(position).isEmpty())
                return nullptr;
            list.scrollTo(list.rows().index(position));
            return list.viewport();
        }
        return ScenarioView::element(name);
    }

    // A row is painted inside the list: a person points at it there.
    QRect elementRect(const QString &name, QWidget &widget) override
    {
        // The number is not checked again here. element() is the place where a name without a row
        // is turned away.
        if (name.startsWith(u"app."))
            return part<ApplicationListView>(*m_card, u"list"_s).rowRect(name.mid(4).toInt());
        return ScenarioView::elementRect(name, widget);
    }

    // Parts are looked up even when they are hidden, and part() throws for one that does not
    // exist, so the card has to keep its hidden parts as children. Visibility then decides between
    // a value and null.
    QJsonObject dump() override
    {
        OpenApplicationCard &card = *m_card;
        const ApplicationCardHeader::Look &look = card.header().look();
        QJsonObject header { { u"symbol"_s, look.symbol }, { u"title"_s, look.title }, { u"selected"_s, look.selected },
            { u"subtitle"_s, optionalJson(look.subtitle) },
            { u"badge"_s, look.badge ? QJsonValue(toJson(*look.badge)) : QJsonValue() } };
        QJsonObject out { { u"key"_s, rawValue(m_chooser.key()) }, { u"header"_s, header } };
        // With the editor hidden the dump ends at "key" and "header": "chosen", "list" and
        // "sentence" are absent then, not null.
        if (!part<QWidget>(card, u"editor"_s).isVisible())
            return out;
        if (auto &chosen = part<ChosenApplicationRow>(card, u"chosenApplication"_s); chosen.isVisible()) {
            const auto &app = chosen.application();
            auto &change = part<ChipButton>(card, u"changeButton"_s);
            out.insert(u"chosen"_s,
                QJsonObject { { u"name"_s, app.name }, { u"detail"_s, app.detail },
                    { u"icon"_s, app.icon ? QJsonValue(*app.icon) : QJsonValue() },
                    { u"button"_s, QJsonObject { { u"symbol"_s, change.symbol() }, { u"title"_s, change.text() } } } });
        } else {
            out.insert(u"chosen"_s, QJsonValue());
        }
        if (part<QWidget>(card, u"applicationList"_s).isVisible()) {
            QJsonArray rows;
            const QList<ApplicationListRow> &shown = part<ApplicationListView>(card, u"list"_s).rows().rows();
            for (qsizetype i = 0; i < shown.size(); ++i) {
                const ApplicationListRow &r = shown.at(i);
                // The index is the one element() parses, so the third row is listed as "app.2" and
                // a scenario can address it by that name.
                rows.append(QJsonObject { { u"element"_s, u"app.%1"_s.arg(i) }, { u"name"_s, r.app.name },
                    { u"detail"_s, r.detail }, { u"icon"_s, r.app.icon }, { u"chosen"_s, r.chosen },
                    { u"fill"_s, toJson(OpenApplicationCardPresenter::rowLook(r.chosen).fill) } });
            }
            auto &search = part<QLineEdit>(card, u"appSearchField"_s);
            auto &browse = part<ChipButton>(card, u"browseButton"_s);
            out.insert(u"list"_s,
                QJsonObject { { u"searchText"_s, search.text() }, { u"placeholder"_s, search.placeholderText() },
                    { u"browse"_s, browse.text() }, { u"browseHelp"_s, browse.toolTip() },
                    { u"spinner"_s, part<ApplicationScanSpinner>(card, u"spinner"_s).isVisible() },
                    { u"rows"_s, rows } });
        } else {
            out.insert(u"list"_s, QJsonValue());
        }
        out.insert(u"sentence"_s, part<QLabel>(card, u"sentence"_s).text());
        // Unlike "chosen" and "list", this member is left out altogether while no dialog is open.
        // The filters are joined with ";;", the separator Qt uses between name filters.
        if (QFileDialog *dialog = browseDialog()) {
            out.insert(u"browseDialog"_s,
                QJsonObject { { u"message"_s, dialog->windowTitle() },
                    { u"prompt"_s, dialog->labelText(QFileDialog::Accept) },
                    { u"folder"_s, dialog->directory().absolutePath() },
                    { u"filter"_s, dialog->nameFilters().join(u";;"_s) } });
        }
        return out;
    }

    // The "Browse..." dialog while it is open; the card opens it over the window.
    QFileDialog *browseDialog() const { return m_panel.findChild<QFileDialog *>(u"browseDialog"_s); }
    OpenApplicationCard &card() { return *m_card; }
    InstalledApplicationChooser &chooser() { return m_chooser; }

private:
    // Declared before the panel because members are destroyed in reverse order: the card, a child
    // of m_panel, has to go before the chooser that its presenter was given.
    InstalledApplicationChooser m_chooser;
    QWidget m_panel;
    // Owned by m_panel as its Qt parent, so it is not deleted here.
    OpenApplicationCard *m_card = nullptr;
};

// Finds the open card view for the calls below. The cast is unchecked and relies on the name
// "openApplicationCard" being registered for this class alone, so the name here and the one in the
// registration must stay the same.
OpenApplicationCardView &cardView(ScenarioContext &ctx)
{
    const auto it = ctx.views().views.find(u"openApplicationCard"_s);
    if (it == ctx.views().views.end())
        throw ScenarioError { u"the view \"openApplicationCard\" is not open"_s };
    return static_cast<OpenApplicationCardView &>(*it->second);
}

const ViewRegistry::Registration registration([](ViewRegistry &registry) {
    registry.addView(
        u"openApplicationCard"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> std::unique_ptr<ScenarioView> {
            FKey key = FKey::f5;
            // Without the argument the key stays F5. An argument that is present must be a string
            // naming a key, and anything else fails before a view is made.
            if (args.contains(u"key")) {
                const std::optional<FKey> named = fromRaw<FKey>(ScenarioContext::requireString(args, u"key"_s));
                if (!named)
                    throw ScenarioError { u"argument \"key\" names no key"_s };
                key = *named;
            }
            // More lenient than "key": a missing value or one that is not a boolean counts as
            // false.
            const bool searching = args.value(u"searching").toBool(false);
            return std::make_unique<OpenApplicationCardView>(ctx, key, searching);
        });
});

// What a person picks in the open "Browse..." dialog: {"path": absolute path}; answers what is stored.
const ScenarioRegistry::Registration calls([](ScenarioRegistry &registry) {
    registry.addCall(u"browseChoose"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        OpenApplicationCardView &view = cardView(ctx);
        QFileDialog *dialog = view.browseDialog();
        if (!dialog)
            throw ScenarioError { u"no \"Browse...\" dialog is open"_s };
        // Read before the dialog is touched, so a call without a usable path fails and leaves the
        // dialog open.
        const QString path = ScenarioContext::requireString(args, u"path"_s);
        // Raises the dialog's own signal in place of a real selection, so whatever is connected to
        // it gets the path as it would from a person's choice.
        Q_EMIT dialog->fileSelected(path);
        dialog->close();
        // Carries out pending deleteLater() requests now. A dialog waiting for deletion would
        // still be a child of the panel, and browseDialog() would go on finding it. The dialog
        // pointer must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Read only after the signal, so the answer shows what the choice led to and not the path
        // that was passed in.
        const ConfiguredAction config = view.card().presenter().config();
        return QJsonObject { { u"action"_s, rawValue(config.action) },
            { u"customAppName"_s, optionalJson(config.customAppName) },
            { u"customAppBundleId"_s, optionalJson(config.customAppBundleId) },
            { u"customAppPath"_s, optionalJson(config.customAppPath) } };
    });
});

} // namespace

} // namespace tobrin::scenario
