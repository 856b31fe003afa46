// The background settings sheet in scenarios: the view "settingsSheet", opened over a stand-in for the studio
// window and dumped from what its widgets show.

#include "NamedPart.h"
#include "ScenarioContext.h"
#include "ScenarioProgram.h"
#include "Tobrin/app/settings/widgets/BackgroundSettingsSheet.h"
#include "Tobrin/app/settings/widgets/DockModeCardButton.h"
#include "Tobrin/app/settings/widgets/SettingsToggleCard.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/SymbolWidget.h"
#include "Tobrin/view_kit/widgets/ToggleSwitch.h"
#include "ViewRegistry.h"

#include <QJsonArray>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

namespace {

QJsonArray badgesJson(const QList<Badge> &badges)
{
    QJsonArray out;
    for (const Badge &badge : badges)
        out.append(toJson(badge));
    return out;
}

// The parts are looked up inside the card rather than the sheet, because each card uses the same
// part names, such as "icon" and "title". The id is written as given; the other values are read
// from the card and its icon.
QJsonObject cardJson(const QString &id, SettingsToggleCard &card)
{
    const SymbolWidget &icon = part<SymbolWidget>(card, u"icon"_s);
    return QJsonObject { { u"id"_s, id }, { u"symbol"_s, icon.symbol() },
        { u"title"_s, part<QLabel>(card, u"title"_s).text() },
        { u"description"_s, part<QLabel>(card, u"description"_s).text() }, { u"badges"_s, badgesJson(card.badges()) },
        { u"switch"_s,
            QJsonObject { { u"on"_s, card.toggle().isChecked() }, { u"enabled"_s, card.toggle().isEnabled() } } },
        { u"outline"_s, toJson(card.outline()) }, { u"discFill"_s, toJson(icon.backdropFill()) },
        { u"symbolColour"_s, toJson(icon.symbolColour()) } };
}

// Keeps the host window and the sheet for as long as the scenario has the view open. The
// constructor opens the sheet on the program's own objects, and each dump() reads the widgets
// anew, so it shows the state at that moment.
class SettingsSheetView : public ScenarioView {
public:
    explicit SettingsSheetView(ScenarioContext &ctx)
    {
        auto &program = ctx.program();
        AppLayer &app = program.app();
        m_host.setObjectName(u"studioWindow"_s);
        // The host gets a fixed size and is shown before the sheet is built, so the sheet opens
        // over a visible window with the same dimensions in each run.
        m_host.resize(1260, 800);
        m_host.show();
        // The sheet takes ownership of its presenter, which works with the running program's key
        // profile, background mode and fn key helper rather than with ones made for the view.
        m_sheet = new BackgroundSettingsSheet(std::make_unique<BackgroundSettingsPresenter>(
                                                  program.keyProfile, app.backgroundMode, program.fnKeyModeHelper()),
            &m_host);
        m_sheet->open();
    }

    // The sheet itself is the view's window, not the host behind it. The reference must not be
    // used after the view is gone.
    QWidget &window() override { return *m_sheet; }

    // Header, tabs and footer are written on each dump, and the section contents only for sections
    // that are visible. A missing member therefore means that its section was not showing.
    QJsonObject dump() override
    {
        BackgroundSettingsSheet &sheet = *m_sheet;
        QJsonArray tabs;
        // The order of the tabs in the output is set by this list, so a new tab must be added here
        // to appear in the dump.
        for (SettingsTab tab : { SettingsTab::keyboardFlexibility, SettingsTab::backgroundAndStartup }) {
            auto &button = part<ChipButton>(sheet, BackgroundSettingsPresenter::tabId(tab));
            // Selection comes from the presenter, while the title, symbol and colours come from
            // the button, so a button styled for the wrong state shows up as a mismatch in the
            // dump.
            const bool selected = sheet.presenter().selectedTab() == tab;
            tabs.append(QJsonObject { { u"id"_s, button.objectName() }, { u"title"_s, button.text() },
                { u"symbol"_s, button.symbol() }, { u"selected"_s, selected },
                { u"foreground"_s, toJson(button.chipStyle().foreground) },
                { u"fill"_s, toJson(button.chipStyle().fill) } });
        }
        QJsonObject out { { u"selectedTab"_s, BackgroundSettingsPresenter::tabId(sheet.presenter().selectedTab()) },
            { u"header"_s,
                QJsonObject { { u"symbol"_s, part<SymbolWidget>(sheet, u"headerIcon"_s).symbol() },
                    { u"title"_s, part<QLabel>(sheet, u"headerTitle"_s).text() },
                    { u"subtitle"_s, part<QLabel>(sheet, u"headerSubtitle"_s).text() } } },
            { u"tabs"_s, tabs },
            { u"footer"_s,
                QJsonObject { { u"statusColour"_s, toJson(part<SymbolWidget>(sheet, u"statusDot"_s).backdropFill()) },
                    { u"statusText"_s, part<QLabel>(sheet, u"statusText"_s).text() } } } };

        // QWidget::isVisible() is also false while a parent is hidden, so the section is reported
        // only when it can really be on screen.
        if (part<QWidget>(sheet, u"keyboardFlexibilitySection"_s).isVisible()) {
            QJsonArray cards;
            using Card = BackgroundSettingsPresenter::Card;
            for (Card card : { Card::master, Card::functionKeys, Card::otherKeys }) {
                const QString id = BackgroundSettingsPresenter::cardId(card);
                // The widget is named after the card's id with "Card" added: an id "x" is looked
                // up as "xCard" but written to the output as "x".
                cards.append(cardJson(id, part<SettingsToggleCard>(sheet, id + u"Card"_s)));
            }
            out.insert(u"cards"_s, cards);
            out.insert(u"banner"_s,
                QJsonObject { { u"title"_s, part<QLabel>(sheet, u"bannerTitle"_s).text() },
                    { u"text"_s, part<QLabel>(sheet, u"bannerText"_s).text() } });
        }
        // Tested separately rather than as an else, so the dump follows what each section widget
        // reports and would show both if both were visible.
        if (part<QWidget>(sheet, u"backgroundAndStartupSection"_s).isVisible()) {
            out.insert(u"openAtStartupCard"_s,
                cardJson(u"openAtStartup"_s, part<SettingsToggleCard>(sheet, u"openAtStartupCard"_s)));
            if (part<QWidget>(sheet, u"startupDockBehaviorSection"_s).isVisible()) {
                QJsonArray modes;
                for (StartupDockMode mode : allCases<StartupDockMode>()) {
                    // The prefix is part of the widget's name, and the "id" below is that whole
                    // name, so scenarios see "dockMode." followed by the mode's raw value.
                    auto &button = part<DockModeCardButton>(sheet, u"dockMode."_s + rawValue(mode));
                    const BackgroundSettingsPresenter::ModeCard &card = button.card();
                    modes.append(QJsonObject { { u"id"_s, button.objectName() }, { u"title"_s, card.title },
                        { u"symbol"_s, card.symbol }, { u"tag"_s, toJson(card.tag) }, { u"subtitle"_s, card.subtitle },
                        { u"selected"_s, card.selected }, { u"outline"_s, toJson(card.outline) } });
                }
                out.insert(u"startupDockBehavior"_s,
                    QJsonObject {
                        { u"heading"_s, part<QLabel>(sheet, u"dockHeading"_s).text() }, { u"modes"_s, modes } });
            } else {
                // Null means that the startup section is showing without its dock choices; when
                // the startup section itself is hidden, the member is absent altogether.
                out.insert(u"startupDockBehavior"_s, QJsonValue::Null);
            }
        }
        return out;
    }

private:
    QWidget m_host;
    // Never deleted here; the sheet is handed m_host when it is built.
    BackgroundSettingsSheet *m_sheet = nullptr;
};

// Constructed at start-up, which makes the view known by name. The factory ignores its arguments
// and builds a new view each time it is called.
const ViewRegistry::Registration registration([](ViewRegistry &registry) {
    registry.addView(
        u"settingsSheet"_s, [](ScenarioContext &ctx, const QJsonObject &) -> std::unique_ptr<ScenarioView> {
            return std::make_unique<SettingsSheetView>(ctx);
        });
});

} // namespace

} // namespace tobrin::scenario
