// The studio window in scenarios: the view "studioWindow", the main window's content over the simulated system,
// dumped from what its presenters say and acted on by element name.

#include "NamedPart.h"
#include "PickerElements.h"
#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "ScenarioProgram.h"
#include "Tobrin/main_window/FooterPresenter.h"
#include "Tobrin/main_window/MainContentPresenter.h"
#include "Tobrin/main_window/ProfileDockPresenter.h"
#include "Tobrin/main_window/QuickControlsPresenter.h"
#include "Tobrin/main_window/SettingsRowPresenter.h"
#include "Tobrin/main_window/StatusSectionPresenter.h"
#include "Tobrin/main_window/StudioPresenters.h"
#include "Tobrin/main_window/widgets/AddAppSheet.h"
#include "Tobrin/main_window/widgets/FooterBar.h"
#include "Tobrin/main_window/widgets/GroupSwitchCard.h"
#include "Tobrin/main_window/widgets/HeaderBar.h"
#include "Tobrin/main_window/widgets/MainContentView.h"
#include "Tobrin/main_window/widgets/MasterSwitchChip.h"
#include "Tobrin/main_window/widgets/PermissionBanner.h"
#include "Tobrin/main_window/widgets/PickerPanel.h"
#include "Tobrin/main_window/widgets/ProfileDockWidget.h"
#include "Tobrin/main_window/widgets/SettingsRowWidget.h"
#include "Tobrin/studio_keyboard/StudioKey.h"
#include "Tobrin/studio_keyboard/widgets/MacBookAirKeyboardView.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/ToggleSwitch.h"
#include "ViewRegistry.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

namespace {

// A chip as its widget shows it, with the tooltip's text as the presenter gives it.
QJsonObject chipJson(const ChipButton &button, const QString &tooltip)
{
    // A style without a symbol colour of its own reports its foreground colour instead, so
    // "symbolColour" has a value for every chip.
    return QJsonObject { { u"id"_s, button.objectName() }, { u"symbol"_s, button.symbol() },
        { u"text"_s, button.text() }, { u"tooltip"_s, tooltip }, { u"enabled"_s, button.isEnabled() },
        { u"symbolColour"_s, toJson(button.chipStyle().symbolColour.value_or(button.chipStyle().foreground)) },
        { u"fill"_s, toJson(button.chipStyle().fill) }, { u"stroke"_s, toJson(button.chipStyle().stroke) } };
}

// Joins two sources: the presenters say what texts, tooltips and colours should be, the widgets
// say what is checked, enabled or visible, and dump puts both into one object. Dock pills and
// keyboard keys are not widgets, so their names resolve in two steps, element for the widget that
// draws them and elementRect for the area inside it. elementOf goes the other way, from a place in
// a widget to the name.
class StudioWindowView : public ScenarioView {
public:
    StudioWindowView(ScenarioContext &ctx, const QSize &size)
    {
        auto &program = ctx.program();
        AppLayer &app = program.app();
        // Designated initialisers must follow the order in which the struct declares its members,
        // so a new service has to be inserted at its declared place. The executor fills two roles
        // here, running actions and playing shortcuts, and keyGrabs is the one service passed by
        // an explicit address.
        const MainWindowServices services { .profile = program.keyProfile,
            .interception = program.engine.eventTap.state(),
            .statusLine = program.reports.statusLine,
            .fnHelper = program.fnKeyModeHelper(),
            .batteryHelper = app.battery,
            .bgManager = app.backgroundMode,
            .accessibility = program.accessibilityHelper,
            .workspace = ctx.system.workspace,
            .usage = program.actionUsage,
            .executor = program.engine.executor,
            .shortcutPlayer = program.engine.executor,
            .scheduler = ctx.system.scheduler,
            .applicationFolders = ctx.system.applicationFolders,
            .keyGrabs = &program.engine.keyGrabs };
        // The window's presenters, composed as the program composes them; the content alone as a window, at the
        // studio window's size. The dock's "+" opens the add-application sheet over the simulated folders.
        m_presenters = std::make_unique<StudioPresenters>(services, program.studioKeyboard.engine);
        // The view is built on the presenters, so they have to exist first. They work with the
        // program's own tactile engine, the one the simulated keyboard uses, not a second one.
        m_window = std::make_unique<MainContentView>(*m_presenters);
        m_content = m_window.get();
        m_content->setWindowTitle(u"Tobrin — MacBook Air Keyboard Studio"_s);
        m_content->resize(size);
        m_content->show();
    }

    QWidget &window() override { return *m_window; }

    // "profile:<id>", "moreProfiles" and "addProfile" are drawn in the dock, "key.<id>" on the keyboard; everything
    // else is a widget of that name.
    QWidget *element(const QString &name) override
    {
        // A profile's identifier is not checked at this step: whatever follows "profile:", the
        // dock is returned, and its area comes from pillRect later. A key's identifier is checked,
        // and an unknown one gives null.
        if (name.startsWith(u"profile:") || name == u"addProfile" || name == u"moreProfiles")
            return &part<ProfileDockWidget>(u"profileDock"_s);
        if (name.startsWith(u"key."))
            return studioKeyIndex(QStringView(name).mid(4)) ? drawnKeyboard() : nullptr;
        // The panel may have no picker, hence the test. When it has one, its elements are tried
        // before the general lookup, so a picker element wins over a widget of the same name
        // elsewhere in the window.
        if (ActionPickerView *picker = part<PickerPanel>(u"pickerPanel"_s).picker()) {
            if (QWidget *found = pickerElement(*picker, name))
                return found;
        }
        return ScenarioView::element(name);
    }

    QRect elementRect(const QString &name, QWidget &widget) override
    {
        // The dock is looked up by its object name again instead of using the widget passed in,
        // which serves only the general lookup at the end.
        auto *dock = &part<ProfileDockWidget>(u"profileDock"_s);
        if (name == u"addProfile")
            return dock->addButtonRect().toRect();
        if (name == u"moreProfiles")
            return dock->moreButtonRect().toRect();
        // Skips the eight characters of "profile:", so "profile:work" asks the dock for the pill
        // of "work".
        if (name.startsWith(u"profile:"))
            return dock->pillRect(name.mid(8)).toRect();
        // Without the "key." prefix the index stays empty. The keyboard is tested as well, because
        // it can be absent from the content; in either case the name goes on to the picker and
        // then to the general lookup.
        if (const std::optional<int> key
            = name.startsWith(u"key.") ? studioKeyIndex(QStringView(name).mid(4)) : std::nullopt;
            key && drawnKeyboard())
            return drawnKeyboard()->keyRect(*key).toRect();
        if (ActionPickerView *picker = part<PickerPanel>(u"pickerPanel"_s).picker()) {
            if (const std::optional<QRect> rect = pickerElementRect(*picker, name))
                return *rect;
        }
        return ScenarioView::elementRect(name, widget);
    }

    std::optional<QString> elementOf(const QWidget &widget, const QRectF &area) override
    {
        // The centre stands for the whole area: where one widget draws many elements, the element
        // under that single point gives the name.
        const QPointF centre = area.center();
        // Tests that the widget is this very dock, then tries each pill. A centre that lies in
        // none of them is not an error and falls through to the lookups below.
        if (auto *dock = &part<ProfileDockWidget>(u"profileDock"_s); &widget == dock) {
            for (const ProfileDockPresenter::Pill &pill : m_presenters->dock().pills()) {
                if (dock->pillRect(pill.profileId).contains(centre))
                    return u"profile:"_s + pill.profileId;
            }
        }
        // Builds the same "key.<id>" form that element and elementRect accept, so a name returned
        // here can be used to reach the key again.
        if (MacBookAirKeyboardView *keyboard = drawnKeyboard(); keyboard && &widget == keyboard) {
            if (const std::optional<int> key = keyboard->keyAt(centre))
                return u"key."_s + studioKeys()[static_cast<std::size_t>(*key)].id.toString();
        }
        if (ActionPickerView *picker = part<PickerPanel>(u"pickerPanel"_s).picker()) {
            if (std::optional<QString> name = pickerElementOf(*picker, widget))
                return name;
        }
        return ScenarioView::elementOf(widget, area);
    }

    // The drawn keyboard is the window's home for typing: it holds the focus while no control does.
    std::optional<QString> focusElement(const QWidget &focused) override
    {
        if (&focused == drawnKeyboard())
            return std::nullopt;
        return ScenarioView::focusElement(focused);
    }

    QJsonObject dump() override
    {
        MainContentPresenter &content = m_presenters->content();
        HeaderBar &header = part<HeaderBar>(u"header"_s);

        // A pill that does not show its name reports "name" as null, while its identifier and
        // tooltip are given either way.
        QJsonArray pills;
        for (const ProfileDockPresenter::Pill &pill : m_presenters->dock().pills())
            pills.append(QJsonObject { { u"id"_s, pill.profileId }, { u"symbol"_s, pill.symbol },
                { u"active"_s, pill.active }, { u"name"_s, pill.showsName ? QJsonValue(pill.name) : QJsonValue() },
                { u"tooltip"_s, pill.tooltip }, { u"symbolColour"_s, toJson(pill.symbolColour) } });

        // The order is the presenter's, but a chip with no button of its identifier in the header
        // is left out, so this array can be shorter than the presenter's list.
        QJsonArray controls;
        for (const QuickControlsPresenter::Chip &chip : m_presenters->quickControls().chips()) {
            if (auto *button = header.findChild<ChipButton *>(chip.id))
                controls.append(chipJson(*button, chip.tooltip));
        }
        // The qualified call is needed: inside the class the member template part hides the free
        // function, and the member searches the whole content, not just the header. The switch's
        // position comes from the widget, its text and tooltip from the presenter.
        const QJsonObject masterJson { { u"on"_s, scenario::part<ToggleSwitch>(header, u"masterSwitch"_s).isChecked() },
            { u"text"_s, m_presenters->quickControls().masterSwitch().text },
            { u"tooltip"_s, m_presenters->quickControls().masterSwitch().tooltip } };

        QJsonArray groups;
        for (const SettingsRowPresenter::GroupCard &group : m_presenters->settingsRow().groupCards()) {
            // A group's switch is found by a composed object name: a group "media" needs a switch
            // called "mediaSwitch" in the settings row. Renaming either side breaks this lookup.
            auto &groupSwitch
                = scenario::part<ToggleSwitch>(part<SettingsRowWidget>(u"settingsRow"_s), group.id + u"Switch"_s);
            // "on" and "enabled" are the widget's state while "lit" is the presenter's, so they
            // are separate facts and need not agree.
            groups.append(QJsonObject { { u"id"_s, group.id }, { u"label"_s, group.label },
                { u"on"_s, groupSwitch.isChecked() }, { u"enabled"_s, groupSwitch.isEnabled() },
                { u"lit"_s, group.lit }, { u"tooltip"_s, group.tooltip } });
        }

        const StatusSectionPresenter &status = m_presenters->status();
        QJsonArray row;
        for (const StatusSectionPresenter::RowItem &item : status.row())
            row.append(QJsonObject { { u"id"_s, item.id }, { u"text"_s, item.text },
                { u"dotColour"_s, toJson(item.dotColour) }, { u"textColour"_s, toJson(item.textColour) } });
        // An optional: with no capsule to show, the dump has null in its place, and the row is
        // reported regardless.
        const auto capsule = status.capsule();

        FooterPresenter &footerPresenter = m_presenters->footer();

        const auto key = content.selection().key();
        // isVisible is true only when a widget and all its ancestors are shown, so the side panel
        // and the banner would read false without the show() in the constructor. The background
        // settings and the add-application sheet are answered by the presenter and do not depend
        // on that.
        return QJsonObject { { u"selectedKey"_s, key ? QJsonValue(rawValue(*key)) : QJsonValue() },
            { u"sidePanelShown"_s, part<PickerPanel>(u"pickerPanel"_s).isVisible() },
            { u"permissionBanner"_s, part<PermissionBanner>(u"permissionBanner"_s).isVisible() },
            { u"backgroundSettingsShown"_s, content.showBackgroundSettings() },
            { u"addAppSheetShown"_s, content.showAddAppSheet() }, { u"profiles"_s, pills },
            { u"foldedProfiles"_s,
                QJsonArray::fromStringList(part<ProfileDockWidget>(u"profileDock"_s).foldedProfiles()) },
            { u"quickControls"_s, controls }, { u"master"_s, masterJson }, { u"groupSwitches"_s, groups },
            { u"status"_s,
                QJsonObject {
                    { u"capsule"_s, capsule ? QJsonValue(capsule->text) : QJsonValue() }, { u"row"_s, row } } },
            { u"footer"_s,
                QJsonObject { { u"battery"_s, footerPresenter.battery().text },
                    { u"batterySymbol"_s, footerPresenter.battery().symbol },
                    { u"background"_s,
                        chipJson(
                            part<ChipButton>(u"footerBackgroundMode"_s), footerPresenter.backgroundButton().tooltip) },
                    { u"keyboardSettings"_s, part<ChipButton>(u"keyboardSettings"_s).text() } } } };
    }

private:
    // A part of the window found by its object name, as every other element is.
    template <class T> T &part(const QString &name) const { return scenario::part<T>(*m_content, name); }

    // Searched anew at each use and null when the content has no such child, so callers test the
    // result before using it. The part function, by contrast, hands back a reference.
    MacBookAirKeyboardView *drawnKeyboard() const
    {
        return m_content->findChild<MacBookAirKeyboardView *>(u"keyboard"_s);
    }

    // Declared before m_window on purpose of lifetime: members are destroyed in reverse order, so
    // the view goes first, while the presenters it refers to still exist.
    std::unique_ptr<StudioPresenters> m_presenters;
    // A second, non-owning pointer to the view that m_window owns; it is set once in the
    // constructor.
    MainContentView *m_content = nullptr;
    std::unique_ptr<MainContentView> m_window;
};

const ViewRegistry::Registration registration([](ViewRegistry &registry) {
    registry.addView(
        u"studioWindow"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> std::unique_ptr<ScenarioView> {
            // At the window's own size unless the scenario gives another, from the smallest the window allows.
            const auto side = [&args](const QString &name, int least, int standard) {
                // A side the scenario leaves out takes the standard size without a range check. A
                // given one may equal either limit.
                if (!args.contains(name))
                    return standard;
                const qint64 value = ScenarioContext::requireInteger(args, name);
                // Compared while still 64 bits wide, so a huge number is refused here and the cast
                // to int below cannot change the value.
                if (value < least || value > 4000)
                    throw ScenarioError { u"argument \"%1\" must be from %2 to 4000"_s.arg(name).arg(least) };
                return static_cast<int>(value);
            };
            const QSize least = MainContentPresenter::minimumSize;
            const QSize standard = MainContentPresenter::idealSize;
            // Both sides are checked before the view is constructed, so a wrong size opens no
            // window. If both are wrong, C++ leaves open which one is evaluated first and so which
            // error is reported.
            return std::make_unique<StudioWindowView>(ctx,
                QSize(side(u"width"_s, least.width(), standard.width()),
                    side(u"height"_s, least.height(), standard.height())));
        });
});

} // namespace

} // namespace tobrin::scenario
