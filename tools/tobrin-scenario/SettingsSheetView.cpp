// The background settings sheet in scenarios: the view "settingsSheet", opened over a stand-in for the studio
// window and dumped from what its widgets show.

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

QJsonObject cardJson(const QString &id, SettingsToggleCard &card)
{
    return QJsonObject { { u"id"_s, id }, { u"symbol"_s, card.icon().symbol() },
        { u"title"_s, card.titleLabel().text() }, { u"description"_s, card.descriptionLabel().text() },
        { u"badges"_s, badgesJson(card.badges()) },
        { u"switch"_s,
            QJsonObject { { u"on"_s, card.toggle().isChecked() }, { u"enabled"_s, card.toggle().isEnabled() } } },
        { u"outline"_s, toJson(card.outline()) }, { u"discFill"_s, toJson(card.icon().backdropFill()) },
        { u"symbolColour"_s, toJson(card.icon().symbolColour()) } };
}

class SettingsSheetView : public ScenarioView {
public:
    explicit SettingsSheetView(ScenarioContext &ctx)
    {
        auto &program = ctx.program();
        AppLayer &app = program.app();
        m_host.setObjectName(u"studioWindow"_s);
        m_host.resize(1260, 800);
        m_host.show();
        m_sheet = new BackgroundSettingsSheet(std::make_unique<BackgroundSettingsPresenter>(
                                                  program.keyProfile, app.backgroundMode, program.fnKeyModeHelper()),
            &m_host);
        m_sheet->open();
    }

    QWidget &window() override { return *m_sheet; }

    QJsonObject dump() override
    {
        BackgroundSettingsSheet &sheet = *m_sheet;
        QJsonArray tabs;
        for (SettingsTab tab : { SettingsTab::keyboardFlexibility, SettingsTab::backgroundAndStartup }) {
            ChipButton &button = sheet.tabButton(tab);
            const bool selected = sheet.presenter().selectedTab() == tab;
            tabs.append(QJsonObject { { u"id"_s, button.objectName() }, { u"title"_s, button.text() },
                { u"symbol"_s, button.symbol() }, { u"selected"_s, selected },
                { u"foreground"_s, toJson(button.chipStyle().foreground) },
                { u"fill"_s, toJson(button.chipStyle().fill) } });
        }
        QJsonObject out { { u"selectedTab"_s, BackgroundSettingsPresenter::tabId(sheet.presenter().selectedTab()) },
            { u"header"_s,
                QJsonObject { { u"symbol"_s, sheet.headerIcon().symbol() }, { u"title"_s, sheet.headerTitle().text() },
                    { u"subtitle"_s, sheet.headerSubtitle().text() } } },
            { u"tabs"_s, tabs },
            { u"footer"_s,
                QJsonObject { { u"statusColour"_s, toJson(sheet.statusDot().backdropFill()) },
                    { u"statusText"_s, sheet.statusText().text() } } } };

        if (sheet.keyboardSection().isVisible()) {
            QJsonArray cards;
            using Card = BackgroundSettingsPresenter::Card;
            for (Card card : { Card::master, Card::functionKeys, Card::otherKeys })
                cards.append(cardJson(BackgroundSettingsPresenter::cardId(card), sheet.card(card)));
            out.insert(u"cards"_s, cards);
            out.insert(u"banner"_s,
                QJsonObject { { u"title"_s, sheet.bannerTitle().text() }, { u"text"_s, sheet.bannerText().text() } });
        }
        if (sheet.startupSection().isVisible()) {
            out.insert(u"openAtStartupCard"_s, cardJson(u"openAtStartup"_s, sheet.startupCard()));
            if (sheet.dockBehaviorSection().isVisible()) {
                QJsonArray modes;
                for (StartupDockMode mode : allCases<StartupDockMode>()) {
                    const BackgroundSettingsPresenter::ModeCard &card = sheet.modeCard(mode).card();
                    modes.append(QJsonObject { { u"id"_s, sheet.modeCard(mode).objectName() },
                        { u"title"_s, card.title }, { u"symbol"_s, card.symbol }, { u"tag"_s, toJson(card.tag) },
                        { u"subtitle"_s, card.subtitle }, { u"selected"_s, card.selected },
                        { u"outline"_s, toJson(card.outline) } });
                }
                out.insert(u"startupDockBehavior"_s,
                    QJsonObject { { u"heading"_s, sheet.dockHeading().text() }, { u"modes"_s, modes } });
            } else {
                out.insert(u"startupDockBehavior"_s, QJsonValue::Null);
            }
        }
        return out;
    }

private:
    QWidget m_host;
    BackgroundSettingsSheet *m_sheet = nullptr;
};

const ViewRegistry::Registration registration([](ViewRegistry &registry) {
    registry.addView(
        u"settingsSheet"_s, [](ScenarioContext &ctx, const QJsonObject &) -> std::unique_ptr<ScenarioView> {
            return std::make_unique<SettingsSheetView>(ctx);
        });
});

} // namespace

} // namespace tobrin::scenario
