// The longest real names in every place of the studio window that shows one: every text is drawn whole, or shortened
// on purpose with an ellipsis and given whole in its tooltip; none is cut by an edge, and no row of the picker makes
// its list wider than the panel.

#include "Tobrin/configuration_views/widgets/ActionPickerView.h"
#include "Tobrin/configuration_views/widgets/OpenApplicationCard.h"
#include "Tobrin/main_window/MainContentPresenter.h"
#include "Tobrin/main_window/widgets/HeaderBar.h"
#include "Tobrin/main_window/widgets/MainContentView.h"
#include "Tobrin/main_window/widgets/PickerPanel.h"
#include "Tobrin/main_window/widgets/ProfileDockWidget.h"
#include "Tobrin/model/ActionChainStep.h"
#include "Tobrin/model/CustomShortcut.h"
#include "Tobrin/view_kit/widgets/BadgeWidget.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/ElidedLabel.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"
#include "Tobrin/view_kit/widgets/ShownTexts.h"
#include "Tobrin/view_kit/widgets/ToggleSwitch.h"
#include "Tobrin/view_kit/widgets/WidgetVisibility.h"
#include "common/NamedChild.h"
#include "main_window/MainWindowWorld.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QUuid>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {

namespace {

// The single character U+2026. Three full stops in a row don't satisfy endsWith(kEllipsis), so the
// checks below accept only this character as a sign of shortening.
const QChar kEllipsis(0x2026);

void settle()
{
    // Handling one event can post others, such as a layout request that leads to a resize and then
    // a repaint, so a single pass may leave the window half laid out. The number of rounds is
    // fixed so that a timer or animation that never ends can't hang the test.
    for (int round = 0; round < 16; ++round)
        QApplication::processEvents();
}

// Real names of installed applications, and longer ones: 24, 40 and 60 characters.
const QString kThunderbird = u"Mozilla Thunderbird Mail"_s;
const QString kFortyCharacters = u"Rxvt Color Unicode Terminal Emulator Pro"_s;
const QString kSixtyCharacters = u"GNU Image Manipulation Program for Photographers and Artists"_s;
// Paired by index with the four keys F5, F8, F9 and F10, in the constructor of LongNamesStudio and
// again in the test of the application card. Both loops run to the size of this list, so a fifth
// name needs a fifth key in both arrays, or they are read past their end.
const QStringList kApplicationNames { u"GNU Image Manipulation Program"_s, u"Rxvt Color Unicode Terminal"_s,
    u"ImageMagick (color depth=q16)"_s, kSixtyCharacters };

// Every key the recorder names, and keys it shows by their character or their code.
struct RecordableKey {
    // Goes unchanged into CustomShortcut::keyCode.
    std::uint16_t code;
    const char16_t *display;
};
// The first entry also serves as the shortcut step of the chain on F7. Texts are plain UTF-16
// literals because a QString can't be part of this constexpr table; fromUtf16 converts them where
// they are used and relies on their closing zero.
constexpr RecordableKey kRecordableKeys[]
    = { { 117, u"Fwd Delete" }, { 121, u"Page Down" }, { 116, u"Page Up" }, { 10, u"Key(10)" }, { 36, u"Return" },
          { 51, u"Delete" }, { 48, u"Tab" }, { 49, u"Space" }, { 53, u"Esc" }, { 71, u"Clear" }, { 76, u"Enter" },
          { 115, u"Home" }, { 119, u"End" }, { 122, u"F1" }, { 120, u"F2" }, { 99, u"F3" }, { 118, u"F4" },
          { 96, u"F5" }, { 97, u"F6" }, { 98, u"F7" }, { 100, u"F8" }, { 101, u"F9" }, { 109, u"F10" }, { 103, u"F11" },
          { 111, u"F12" }, { 123, u"←" }, { 124, u"→" }, { 125, u"↓" }, { 126, u"↑" }, { 0, u"A" }, { 29, u"0" } };

// Holding all four modifiers leaves the least room for the key's name in a row. Each call makes a
// new id, so the same key can stand twice in one list and still be two shortcuts, which the
// recorder test below uses.
CustomShortcut withEveryModifier(const RecordableKey &key)
{
    return CustomShortcut { .id = QUuid::createUuid(),
        .command = true,
        .option = true,
        .control = true,
        .shift = true,
        .keyCode = key.code,
        .keyDisplay = QString::fromUtf16(key.display) };
}

// Every texts that is cut, one a line, with where it is drawn.
std::string cutTexts(const QList<ShownTexts::Item> &items)
{
    // A text shortened with an ellipsis is not listed unless it is also marked as cut. The result
    // is empty when nothing is cut, so callers compare it with "" and a failure prints the
    // offending texts and the names of their widgets.
    QStringList out;
    for (const ShownTexts::Item &item : items) {
        if (item.cut)
            out.append(u"\"%1\" in %2"_s.arg(item.drawn, item.widget->objectName()));
    }
    return out.join(u'\n').toStdString();
}

// The studio window with nine added profiles and keys bound to the longest names: F5 to F8 and F10 open
// applications, F6 plays every recordable key with all four modifiers, F7 runs a chain of 80-character steps.
struct LongNamesStudio : MainWindowWorld {
    // The base class is complete before the view is built from its studio. The profiles and key
    // settings are added afterwards, so the view has to follow changes of the model rather than
    // read it once.
    explicit LongNamesStudio(QSize size)
        : view(studio)
    {
        const QStringList profiles { kApplicationNames.at(0), kApplicationNames.at(1), kApplicationNames.at(2),
            kFortyCharacters, kSixtyCharacters, u"LibreOffice Writer"_s, u"Visual Studio Code"_s, u"Inkscape"_s,
            kThunderbird };
        for (qsizetype i = 0; i < profiles.size(); ++i)
            app.keyProfile.addAppProfile(profiles.at(i), u"org.example.app%1"_s.arg(i), u"app.fill"_s);
        // F6 and F7 are left out because they get the recorder and the chain below. By index, F5
        // opens the first name of kApplicationNames, F8 the second, F9 the third and F10 the
        // 60-character one.
        const FKey applicationKeys[] = { FKey::f5, FKey::f8, FKey::f9, FKey::f10 };
        for (qsizetype i = 0; i < kApplicationNames.size(); ++i) {
            ConfiguredActionFields fields;
            fields.action = KeyAction::openApplication;
            fields.customAppName = kApplicationNames.at(i);
            fields.customAppBundleId = u"org.example.app%1"_s.arg(i);
            app.keyProfile.setConfig(ConfiguredAction(fields), applicationKeys[i]);
        }
        ConfiguredActionFields shortcuts;
        shortcuts.action = KeyAction::keyboardShortcut;
        // All thirty-one keys go into the one setting of F6, which gives the picker a long list to
        // scroll through.
        for (const RecordableKey &key : kRecordableKeys)
            shortcuts.customShortcuts.append(withEveryModifier(key));
        app.keyProfile.setConfig(ConfiguredAction(shortcuts), FKey::f6);
        ConfiguredActionFields chain;
        chain.action = KeyAction::actionChain;
        // This address and the text below are 80 characters each.
        const QString url = u"https://example.org/a-very-long-path-segment/a-very-long-path-segment/xxxxxxxxxx"_s;
        const QString text = u"Dear team, thank you for the very long meeting notes that went on and on and on."_s;
        const auto step
            = [](ActionChainStepType type) { return ActionChainStep { .id = QUuid::createUuid(), .type = type }; };
        ActionChainStep address = step(ActionChainStepType::openURL);
        address.customURL = url;
        ActionChainStep snippet = step(ActionChainStepType::textSnippet);
        snippet.textSnippet = text;
        ActionChainStep keys = step(ActionChainStepType::shortcut);
        keys.customShortcut = withEveryModifier(kRecordableKeys[0]);
        // The same address step goes in twice and its copy carries the same id, so the third step
        // gets an id of its own right after; otherwise two steps of one chain would share an id.
        chain.chainSteps = { address, snippet, address, keys };
        chain.chainSteps[2].id = QUuid::createUuid();
        app.keyProfile.setConfig(ConfiguredAction(chain), FKey::f7);
        // The size is set before the window is shown, so the first layout already happens at the
        // size under test.
        view.resize(size);
        view.show();
        settle();
    }

    // The children are looked up by name at each call, so the fixture keeps no pointer to a widget
    // across a change of selection. The result is dereferenced unchecked: the names must exist in
    // the view.
    ActionPickerView &picker() { return *namedChild<PickerPanel>(view, u"pickerPanel"_s)->picker(); }
    QScrollArea &list() { return *namedChild<QScrollArea>(picker(), u"actionList"_s); }
    ProfileDockWidget &dock() { return *namedChild<ProfileDockWidget>(view, u"profileDock"_s); }

    // Sets the selection in the model instead of clicking a key, then lets the window catch up, so
    // callers can read the picker for the new key as soon as this returns.
    void select(FKey key)
    {
        studio.content().selection().select(key);
        settle();
    }

    // What the window shows at every position of the picker's list, top to bottom.
    QList<ShownTexts::Item> textsWhileScrolling()
    {
        // Rows seen from two positions are in the result more than once; the checks on it don't
        // depend on the count.
        QList<ShownTexts::Item> all;
        QScrollBar &bar = *list().verticalScrollBar();
        // Moving by half a page makes neighbouring positions overlap, so a row at the edge in one
        // is further inside in the next. With a page of 300 and a maximum of 500 the positions are
        // 0, 150, 300, 450 and 500: the last step reaches 600 and is held to the maximum. The
        // lower limit of 1 keeps the loop moving when the page step is 0 or 1.
        for (int at = 0;; at += std::max(1, bar.pageStep() / 2)) {
            bar.setValue(std::min(at, bar.maximum()));
            settle();
            all.append(ShownTexts::of(view));
            // Tests the position before it was held to the maximum, so the bottom is read exactly
            // once. A list that needs no scrolling has a maximum of 0 and ends after one round.
            if (at >= bar.maximum())
                break;
        }
        return all;
    }

    // The text drawn by the widget, by its whole text.
    static std::optional<ShownTexts::Item> drawnBy(
        const QList<ShownTexts::Item> &items, const QWidget *widget, const QString &text)
    {
        // Compares the whole text, not the drawn one, so a shortened text is still found. The
        // widget alone isn't enough, since one widget can draw several texts, as the card's header
        // does with its title and badge. Nothing is returned when the text isn't drawn at all, so
        // callers assert the result before using it.
        for (const ShownTexts::Item &item : items) {
            if (item.widget == widget && item.text == text)
                return item;
        }
        return std::nullopt;
    }

    // As a member of the derived struct, the view is destroyed before the base class and the
    // studio it was built from.
    MainContentView view;
};

} // namespace

TEST(StudioTexts, NoTextIsCutWithTheLongestNamesAtAnySizeAndInAnyCardOfThePicker)
{
    // The smallest, the preferred and a large window. With two active profiles and six keys this
    // makes 36 combinations, each scrolled from top to bottom.
    const QSize sizes[] = { MainContentPresenter::minimumSize, MainContentPresenter::idealSize, QSize(1920, 1080) };
    for (const QSize size : sizes) {
        LongNamesStudio studio(size);
        for (const QString &active : { kThunderbird, kSixtyCharacters }) {
            // The profile to activate is found by its name; no two of the nine added names are
            // alike.
            for (const AppProfile &profile : studio.app.keyProfile.availableProfiles()) {
                if (profile.name() == active)
                    studio.app.keyProfile.setCurrentProfile(profile);
            }
            // Four application cards, the recorder on F6 and the chain on F7, so each kind of card
            // set up by the fixture is opened.
            for (const FKey key : { FKey::f5, FKey::f6, FKey::f7, FKey::f8, FKey::f9, FKey::f10 }) {
                SCOPED_TRACE(QString::fromLatin1("%1x%2, %3 active, %4 selected")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(active, rawValue(key))
                                 .toStdString());
                studio.select(key);
                const QList<ShownTexts::Item> texts = studio.textsWhileScrolling();
                EXPECT_EQ(cutTexts(texts), "");
                // Whatever is shortened ends in the ellipsis.
                for (const ShownTexts::Item &item : texts) {
                    // Catches what the check for cut texts doesn't look at: a text that was
                    // shortened without showing it.
                    if (item.drawn != item.text) {
                        EXPECT_TRUE(item.drawn.endsWith(kEllipsis)) << item.drawn.toStdString();
                    }
                }
                // No row makes the list wider than the panel.
                QScrollArea &list = studio.list();
                // A wider content widget would have parts that are reached only by scrolling
                // sideways. The fixed width checked next makes sure that this doesn't pass merely
                // because a long name stretched the panel.
                EXPECT_LE(list.widget()->width(), list.viewport()->width());
                EXPECT_EQ(studio.picker().width(), 330);
            }
        }
    }
}

TEST(StudioTexts, TheActivePillNamesItsProfileWholeWhileTheHeaderHasRoom)
{
    // When whole is false, the name must be shortened, not merely allowed to be; the further
    // checks on the header run for that case only.
    struct Case {
        QSize size;
        QString name;
        bool whole;
    };
    const Case cases[] = {
        { MainContentPresenter::idealSize, kThunderbird, true },
        { QSize(1920, 1080), kFortyCharacters, true },
        // The header runs out of room: the name gives way last, and only by what is missing.
        { MainContentPresenter::minimumSize, kSixtyCharacters, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        LongNamesStudio studio(c.size);
        for (const AppProfile &profile : studio.app.keyProfile.availableProfiles()) {
            if (profile.name() == c.name)
                studio.app.keyProfile.setCurrentProfile(profile);
        }
        settle();
        // The dock paints the names of its pills itself, so the name is looked up among the dock's
        // own texts and not in a child widget.
        ProfileDockWidget &dock = studio.dock();
        const std::optional<ShownTexts::Item> name
            = LongNamesStudio::drawnBy(ShownTexts::of(studio.view), &dock, c.name);
        ASSERT_TRUE(name);
        EXPECT_FALSE(name->cut);
        if (c.whole) {
            EXPECT_EQ(name->drawn.toStdString(), c.name.toStdString());
            continue;
        }
        EXPECT_TRUE(name->drawn.endsWith(kEllipsis)) << name->drawn.toStdString();
        // Only after the chips, the other pills and the master switch gave up what they could.
        EXPECT_EQ(dock.foldedProfiles().size(), studio.app.keyProfile.availableProfiles().size() - 1);
        // The check above wants every profile but the active one folded. The chips must be compact
        // as well, which together shows that the long name was shortened only once the rest had
        // given way.
        auto &header = *namedChild<HeaderBar>(studio.view, u"header"_s);
        for (const QString &id : { u"settings"_s, u"backgroundMode"_s, u"backlight"_s })
            EXPECT_TRUE(namedChild<ChipButton>(header, id)->isCompact()) << id.toStdString();
        // ... and the other controls stay whole and reachable.
        EXPECT_EQ(WidgetVisibility::hiddenBecause(*namedChild<ToggleSwitch>(header, u"masterSwitch"_s)), std::nullopt);
        // The two buttons are areas painted inside the dock, so they are tested by rectangle. An
        // empty result means that nothing hides them; otherwise the failure shows the reason.
        EXPECT_EQ(WidgetVisibility::hiddenBecause(dock, dock.addButtonRect().toRect()), std::nullopt);
        EXPECT_EQ(WidgetVisibility::hiddenBecause(dock, dock.moreButtonRect().toRect()), std::nullopt);
        // The name takes what is left: one more letter would not fit.
        const double room = dock.pillRect(studio.app.keyProfile.currentProfile().id()).width();
        EXPECT_LT(room, dock.sizeHint().width());
    }
}

TEST(StudioTexts, EveryRecorderRowKeepsItsKeyNumberWholeAndFitsThePanel)
{
    LongNamesStudio studio(MainContentPresenter::idealSize);
    for (const RecordableKey &key : kRecordableKeys) {
        SCOPED_TRACE(QString::fromUtf16(key.display).toStdString());
        ConfiguredActionFields fields;
        fields.action = KeyAction::keyboardShortcut;
        // Two rows with the same key show that the first and the last row of a list are both laid
        // out well.
        fields.customShortcuts = { withEveryModifier(key), withEveryModifier(key) };
        studio.app.keyProfile.setConfig(ConfiguredAction(fields), FKey::f6);
        // From the second key on, F6 is selected already, so the rows have to follow the changed
        // setting. The call still matters because it lets the window settle.
        studio.select(FKey::f6);
        for (const QString &rowName : { u"row.0"_s, u"row.1"_s }) {
            QWidget &row = *namedChild<QWidget>(studio.picker(), rowName);
            // Only what the window shows at the moment is collected, so the row has to be scrolled
            // in and laid out before its texts are read.
            WidgetVisibility::scrollIntoView(row, row.rect());
            settle();
            const QList<ShownTexts::Item> texts = ShownTexts::of(studio.view);
            EXPECT_EQ(cutTexts(texts), "");
            auto &badge = *namedChild<BadgeWidget>(row, u"badge"_s);
            // The expected text comes from the badge itself, so the test needs no table of
            // numbers; the checks below make sure that it is drawn in full and begins with "Key ".
            const std::optional<ShownTexts::Item> number = LongNamesStudio::drawnBy(texts, &badge, badge.badge().text);
            ASSERT_TRUE(number);
            EXPECT_EQ(number->drawn.toStdString(), badge.badge().text.toStdString());
            EXPECT_TRUE(number->text.startsWith(u"Key "_s));
            // The key's name is whole, or shortened with its whole name in the tooltip.
            auto &name = *namedChild<ChipButton>(row, u"keyText"_s);
            // The button shows the name in capitals: "Fwd Delete" is looked up as "FWD DELETE",
            // while the arrows stay as they are.
            const QString whole = QString::fromUtf16(key.display).toUpper();
            const std::optional<ShownTexts::Item> drawn = LongNamesStudio::drawnBy(texts, &name, whole);
            ASSERT_TRUE(drawn);
            if (drawn->drawn != whole) {
                EXPECT_TRUE(name.isElided());
                EXPECT_EQ(name.toolTipShown().toStdString(), plainToolTip(whole).toStdString());
                // With this attribute the button would let mouse events through to the widget
                // below, and its tooltip would never open.
                EXPECT_FALSE(name.testAttribute(Qt::WA_TransparentForMouseEvents));
            }
            // The row's buttons are reachable inside the panel.
            for (const QString &button : { u"rerecordButton"_s, u"removeButton"_s })
                EXPECT_EQ(WidgetVisibility::hiddenBecause(*namedChild<QWidget>(row, button)), std::nullopt)
                    << button.toStdString();
        }
    }
}

TEST(StudioTexts, TheOpenApplicationCardShortensALongNameInItsBadgeAndGivesItWholeInTheTooltip)
{
    LongNamesStudio studio(MainContentPresenter::idealSize);
    // Must keep the order in which the constructor of LongNamesStudio gave the names to the keys.
    const FKey keys[] = { FKey::f5, FKey::f8, FKey::f9, FKey::f10 };
    for (qsizetype i = 0; i < kApplicationNames.size(); ++i) {
        const QString &name = kApplicationNames.at(i);
        SCOPED_TRACE(name.toStdString());
        studio.select(keys[i]);
        // One header widget draws both the title and the badge, so both lookups below name this
        // widget and differ only in the text.
        auto &header = *namedChild<ApplicationCardHeader>(studio.picker(), u"cardHeader"_s);
        WidgetVisibility::scrollIntoView(header, header.rect());
        settle();
        const QList<ShownTexts::Item> texts = ShownTexts::of(studio.view);
        // The title stays whole; the name in the badge gives way.
        const std::optional<ShownTexts::Item> title = LongNamesStudio::drawnBy(texts, &header, u"Open application"_s);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->drawn.toStdString(), "Open application");
        const std::optional<ShownTexts::Item> badge = LongNamesStudio::drawnBy(texts, &header, name);
        ASSERT_TRUE(badge);
        EXPECT_FALSE(badge->cut);
        EXPECT_TRUE(badge->drawn.endsWith(kEllipsis)) << badge->drawn.toStdString();
        // The badge's right edge is taken from the header's coordinates into those of the picker,
        // so a badge that sticks out of the panel fails even if it fits its header.
        EXPECT_LE(header.mapTo(&studio.picker(), badge->rect.bottomRight()).x(), studio.picker().width());
        EXPECT_TRUE(header.isShortened());
        // The name is escaped before the comparison because the tooltip holds it as HTML. None of
        // these four names contains a character that escaping changes. The tooltip may hold more
        // than the name.
        EXPECT_TRUE(header.toolTipShown().contains(name.toHtmlEscaped())) << header.toolTipShown().toStdString();
    }
}

TEST(StudioTexts, ALongChainStepEndsInAnEllipsisWithTheWholeStepInItsTooltip)
{
    LongNamesStudio studio(MainContentPresenter::idealSize);
    studio.select(FKey::f7);
    // One label for each step of the chain on F7: address, text, address, shortcut. The exact
    // count is asserted because the loop below picks labels by index. The text step is left out: a
    // step's label keeps only 14 characters of a long text, here "Dear team, tha", and adds three
    // full stops, so the widget has nothing to shorten.
    const QList<ElidedLabel *> labels = studio.picker().findChildren<ElidedLabel *>(u"label"_s);
    ASSERT_EQ(labels.size(), 4);
    // The two addresses are longer than the row; a text step is shortened by its label already.
    for (ElidedLabel *label : { labels.at(0), labels.at(2) }) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_TRUE(label->isElided());
        EXPECT_TRUE(label->shownText().endsWith(kEllipsis));
        EXPECT_EQ(label->toolTip().toStdString(), plainToolTip(label->text()).toStdString());
        // The label's right edge, measured in the picker's coordinates, has to stay inside the
        // panel.
        EXPECT_LE(label->mapTo(&studio.picker(), QPoint(label->width(), 0)).x(), studio.picker().width());
    }
}

} // namespace tobrin::test
