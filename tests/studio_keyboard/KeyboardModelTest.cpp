/*
 * Checks what the keyboard model tells its view: tooltips, the callout, selection, hover, pressed
 * keys and the finished look of a key. The model draws on three sources that the tests change
 * directly, namely the profile with its bindings and switches, the tactile engine with the pressed
 * key and backlight, and the key selection. A click runs the other way, from the model into the
 * selection and the engine. Looks and tooltips are asked for by index into the key table, after
 * the state has been set up.
 */
#include "Tobrin/studio_keyboard/KeyboardModel.h"

#include "TactileWorld.h"
#include "Tobrin/model/KeyAction.h"
#include "Tobrin/studio_keyboard/KeySelection.h"
#include "Tobrin/view_kit/Palette.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;

namespace {

// Dereferences the lookup without a check, so the id has to be one from the key table, spelled as
// it is there ("caps lock" with a space, "shift_right" with an underscore).
int indexOf(QStringView id) { return *studioKeyIndex(id); }

// The studio keyboard over a simulated machine: F5 bound to the calculator, Caps Lock to Finder, Right Option to
// screen capture; the other keys unbound.
struct ModelWorld : studio::TactileWorld {
    // The bindings are in the profile before the model is first made, so they raise no change
    // signal that a spy on the model could count.
    ModelWorld()
    {
        profile.setAction(KeyAction::calculator, FKey::f5);
        profile.setAction(KeyAction::finder, FKey::capsLock);
        profile.setAction(KeyAction::screenCapture, FKey::rightOption);
    }
    // Makes the model on the first call and hands out the same one afterwards. A test can
    // therefore set switches or the backlight first and have the model start from them.
    KeyboardModel &model()
    {
        if (!made_)
            made_ = std::make_unique<KeyboardModel>(profile, engine(), selection);
        return *made_;
    }
    KeySelection selection;
    // Declared after selection, so it is destroyed before it. The profile and the engine live in
    // the base class and outlast both, which matters because the model is built on all three.
    std::unique_ptr<KeyboardModel> made_;
};

} // namespace

TEST(KeyboardModel, TooltipsSayWhatEachKeyDoesInEveryBindingState)
{
    // The three switches are given separately because a binding is live when the master switch and
    // the switch of the key's own group are both on.
    struct Row {
        QString key;
        bool master;
        bool functionKeys;
        bool otherKeys;
        QString tooltip;
    };
    // F5 pauses with its group switch off and also with just the master switch off, and the text
    // names the function keys both times. Caps Lock and Right Option belong to the other group. An
    // empty string means the key has no tooltip, as for space and touchID.
    const Row rows[] = {
        { u"Q"_s, true, true, true, u"Q • Standard typing key"_s },
        { u"~"_s, true, true, true, u"` • Standard typing key"_s },
        { u"shift_right"_s, true, true, true, u"shift • Standard typing key"_s },
        { u"esc"_s, true, true, true, u"esc • Standard typing key"_s },
        { u"arrow_up"_s, true, true, true, u"Arrow key • Standard navigation key"_s },
        { u"space"_s, true, true, true, QString() },
        { u"touchID"_s, true, true, true, QString() },
        { u"F5"_s, true, true, true, u"F5 • Customized: Calculator (Mint Teal)"_s },
        { u"F5"_s, true, false, true, u"F5 • Custom (Paused): Calculator — Function keys deactivated"_s },
        { u"F5"_s, false, true, true, u"F5 • Custom (Paused): Calculator — Function keys deactivated"_s },
        { u"F6"_s, true, true, true, u"F6 • Customizable Function Key (Click to customize • Turns Mint Teal)"_s },
        { u"caps lock"_s, true, true, true, u"Caps Lock • Customized: Finder (Mint Teal)"_s },
        { u"caps lock"_s, false, true, true, u"Caps Lock • Custom (Paused): Finder — Other keys deactivated"_s },
        { u"RightOption"_s, true, true, false,
            u"Right Option (⌥) • Custom (Paused): "_s + title(KeyAction::screenCapture)
                + u" — Other keys deactivated"_s },
        { u"FnGlobe"_s, true, true, true,
            u"Function / Globe (fn 🌐) • Customizable Key (Click to customize • Turns Mint Teal)"_s },
        { u"RightCommand"_s, true, true, true,
            u"Right Command (⌘) • Customizable Key (Click to customize • Turns Mint Teal)"_s },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.tooltip.toStdString());
        // A new world for each row, so that no switch stays off from the row before.
        ModelWorld w;
        w.profile.setInterceptionEnabled(row.master);
        w.profile.setFunctionKeysEnabled(row.functionKeys);
        w.profile.setOtherKeysEnabled(row.otherKeys);
        EXPECT_EQ(w.model().tooltip(indexOf(row.key)), row.tooltip);
    }
}

TEST(KeyboardModel, CalloutShowsTheSelectedFunctionKeysSummary)
{
    ModelWorld w;
    KeyboardModel &model = w.model();
    // Nothing is selected at the start, so there is no key for the callout to point at.
    EXPECT_EQ(model.calloutKey(), std::nullopt);
    w.selection.select(FKey::f5);
    EXPECT_EQ(model.calloutKey(), std::optional<int>(indexOf(u"F5")));
    EXPECT_EQ(model.calloutLines(), QStringList { u"Calculator"_s });
    w.selection.select(FKey::f4); // unbound: the summary of its default action
    EXPECT_EQ(model.calloutLines(), w.profile.actionConfig(FKey::f4).summaryLines());
    // Without this, the comparison above would also pass if both sides were empty.
    EXPECT_FALSE(model.calloutLines().isEmpty());
    w.profile.setInterceptionEnabled(false); // paused keys keep their callout
    w.selection.select(FKey::f5);
    EXPECT_EQ(model.calloutLines(), QStringList { u"Calculator"_s });
    w.selection.select(FKey::capsLock); // only F-keys carry one
    EXPECT_EQ(model.calloutKey(), std::nullopt);
    EXPECT_TRUE(model.calloutLines().isEmpty());
}

TEST(KeyboardModel, ClicksSelectCustomizableKeysAndOnlyPressTheOthers)
{
    // The steps run on one world, since what a click does depends on the selection left by the one
    // before.
    ModelWorld w;
    KeyboardModel &model = w.model();
    // Both spies are attached after the model exists and before the first click, so they count
    // what the clicks cause and nothing from the setup.
    QSignalSpy selection(&w.selection, &KeySelection::changed);
    QSignalSpy pictures(&model, &KeyboardModel::changed);
    // Q leaves F4 selected and just moves the light. The second click on FnGlobe takes its
    // selection away again, and from then on the keys that cannot be customized leave the
    // selection empty.
    const struct {
        QString click;
        std::optional<FKey> selected;
        QString pressed;
    } steps[] = {
        { u"F4"_s, FKey::f4, u"F4"_s },
        { u"Q"_s, FKey::f4, u"Q"_s },
        { u"caps lock"_s, FKey::capsLock, u"caps lock"_s },
        { u"FnGlobe"_s, FKey::fnGlobe, u"FnGlobe"_s },
        { u"FnGlobe"_s, std::nullopt, u"FnGlobe"_s },
        { u"touchID"_s, std::nullopt, u"touchID"_s },
        { u"arrow_left"_s, std::nullopt, u"arrow_left"_s },
    };
    int selectionChanges = 0;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.click.toStdString());
        // Read again before each click, so that every step checks its own single sound instead of
        // a running total.
        const int before = w.sys.clickSound.playCount();
        model.click(indexOf(step.click));
        EXPECT_EQ(model.selectedKey(), step.selected);
        EXPECT_EQ(w.pressed(), step.pressed);
        EXPECT_EQ(w.sys.clickSound.playCount(), before + 1); // every click asks for the click sound
        // Each click on a customizable key changes the selection, whether it selects or deselects:
        // F4, caps lock and FnGlobe twice make four changes in seven clicks.
        selectionChanges += studioKeys()[indexOf(step.click)].isCustomizable() ? 1 : 0;
    }
    EXPECT_EQ(selection.count(), selectionChanges);
    // The press and the selection of one click repaint once.
    EXPECT_LE(pictures.count(), static_cast<qsizetype>(std::size(steps)));
    // No release follows a click: its key goes out on its own, as a tap.
    w.at(KeyboardTactileEngine::kReleaseDelay + 0.01);
    // The time was moved just past the release delay, counted from the last click, and no release
    // was sent, so the timer alone has put out the light.
    EXPECT_EQ(w.pressed(), u"none"_s);
}

TEST(KeySelection, TogglesAndTellsOnlyRealChanges)
{
    // Starts with a key selected, so that selecting it again is a call without a change.
    KeySelection selection { FKey::f1 };
    QSignalSpy changed(&selection, &KeySelection::changed);
    selection.select(FKey::f1);
    EXPECT_EQ(changed.count(), 0);
    // Toggling a key other than the selected one replaces the selection in one change, with no
    // cleared state announced in between.
    selection.toggle(FKey::f2);
    EXPECT_EQ(selection.key(), std::optional(FKey::f2));
    selection.toggle(FKey::f2);
    EXPECT_EQ(selection.key(), std::nullopt);
    selection.clear();
    // Two changes in all: F2 taking over from F1, and F2 being toggled off. The clear() that
    // followed found nothing selected and stayed silent.
    EXPECT_EQ(changed.count(), 2);
}

TEST(KeyboardModel, HoverFollowsEnterAndAnyLeave)
{
    ModelWorld w;
    KeyboardModel &model = w.model();
    const int q = indexOf(u"Q");
    const int f1 = indexOf(u"F1");
    // The model holds a single hovered key, so entering another one is enough to take the hover
    // off the first.
    model.hoverEnter(q);
    EXPECT_TRUE(model.state(q).hovered);
    model.hoverEnter(f1); // the pointer entered the next key before leaving the first
    EXPECT_FALSE(model.state(q).hovered);
    EXPECT_TRUE(model.state(f1).hovered);
    // hoverLeave() takes no key, so it cannot tell which one the pointer left and clears whatever
    // is hovered.
    model.hoverLeave(); // the first key's leave clears the hover on F1 too
    EXPECT_EQ(model.hoveredKeyId(), std::nullopt);
    EXPECT_FALSE(model.state(f1).hovered);
}

TEST(KeyboardModel, PressedKeyIdsLightTheirKeys)
{
    ModelWorld w;
    KeyboardModel &model = w.model();
    const int caps = indexOf(u"caps lock");
    // The engine may report this key under either spelling, and the model has to map both to the
    // same table entry. The release uses the spelling of the press.
    for (const QString &id : { u"caps lock"_s, u"CapsLock"_s }) {
        SCOPED_TRACE(id.toStdString());
        w.engine().triggerKeyPress(id, false);
        EXPECT_TRUE(model.state(caps).pressed);
        w.engine().releaseKey(id);
        EXPECT_FALSE(model.state(caps).pressed);
    }
    // The two shift keys carry the same legend, so the light has to follow the id and not the text
    // on the key.
    w.engine().triggerKeyPress(u"shift_right"_s, false);
    EXPECT_TRUE(model.state(indexOf(u"shift_right")).pressed);
    EXPECT_FALSE(model.state(indexOf(u"shift_left")).pressed);
}

TEST(KeyboardModel, AnnouncesEveryChangeThePictureShows)
{
    // The numbers at the calls below count the signals expected so far; the hover and the
    // selection add the fifth and sixth.
    ModelWorld w;
    KeyboardModel &model = w.model();
    QSignalSpy changed(&model, &KeyboardModel::changed);
    w.engine().triggerKeyPress(u"A"_s, false); // 1
    w.engine().cycleBacklight(); // 2
    w.profile.setFunctionKeysEnabled(false); // 3
    w.profile.setAction(KeyAction::notes, FKey::f6); // 4 or more
    model.hoverEnter(0);
    w.selection.select(FKey::f1);
    // A lower bound, because one call may be announced more than once, as with the new binding on
    // F6.
    EXPECT_GE(changed.count(), 6);
}

TEST(KeyboardModel, FunctionKeyLooksFollowTheirStateTables)
{
    // Accent for a binding that is paused; the live one uses mint teal in the same places.
    const Srgb orange = KeyStyleResolver::accent(false);
    // One row describes the state to set up, from master to hovered, and then the look expected
    // for it. Empty pressed and hovered strings mean that nothing is pressed or hovered.
    struct Row {
        const char *name;
        QString key;
        bool master;
        std::optional<FKey> selected;
        QString pressed;
        QString hovered;
        Gradient keyTop;
        Srgb rim;
        double rimWidth;
        double scale;
        int zIndex;
        Glow glow;
        StatusDotKind dot;
        QString symbol;
    };
    // The rows fix which state wins. A press beats hover, taking the pressed face and shrinking
    // the key to 0.98 instead of growing it to 1.02. Selection beats a press for the face, which
    // stays mint, while the size still follows the press. An unbound key has a ring, a bound one a
    // dot and a selected one neither.
    const Row rows[] = {
        { "unbound at rest", u"F4"_s, true, {}, {}, {}, palette::keyboard::customizableIdle,
            palette::mintTeal.withOpacity(0.35), 0.9, 1.0, 1, { palette::mintTeal.withOpacity(0.12), 2.5 },
            StatusDotKind::ring, u"magnifyingglass"_s },
        { "unbound hovered", u"F4"_s, true, {}, {}, u"F4"_s, palette::keyboard::customizableHovered,
            palette::mintTeal.withOpacity(0.75), 1.2, 1.02, 1, { palette::mintTeal.withOpacity(0.4), 6.0 },
            StatusDotKind::ring, u"magnifyingglass"_s },
        { "unbound pressed wins over hover", u"F4"_s, true, {}, u"F4"_s, u"F4"_s, palette::keyboard::keyTopPressed,
            palette::mintTeal.withOpacity(0.75), 1.2, 0.98, 1, { palette::mintTeal.withOpacity(0.4), 6.0 },
            StatusDotKind::ring, u"magnifyingglass"_s },
        { "bound and live", u"F5"_s, true, {}, {}, {}, palette::keyboard::customizedActive,
            palette::mintTeal.withOpacity(0.95), 1.4, 1.0, 1, { palette::mintTeal.withOpacity(0.35), 6.0 },
            StatusDotKind::dot, icon(KeyAction::calculator) },
        { "bound and paused", u"F5"_s, false, {}, {}, {}, palette::keyboard::customizedPaused, orange.faded(0.95), 1.4,
            1.0, 1, { orange.faded(0.35), 6.0 }, StatusDotKind::dot, icon(KeyAction::calculator) },
        { "selected and pressed", u"F5"_s, true, FKey::f5, u"F5"_s, {},
            { palette::mintTeal, palette::mintTeal.withOpacity(0.85) }, palette::white.withOpacity(0.7), 1.8, 0.98, 100,
            { palette::mintTeal.withOpacity(0.65), 10.0 }, StatusDotKind::none, icon(KeyAction::calculator) },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ModelWorld w;
        // Switching the master off is what turns the binding of F5 from live to paused; the
        // binding itself stays, so the symbol is still the calculator.
        w.profile.setInterceptionEnabled(row.master);
        KeyboardModel &model = w.model();
        // Takes the optional as it is, so an empty one leaves the keyboard without a selection.
        w.selection.select(row.selected);
        if (!row.pressed.isEmpty())
            w.engine().triggerKeyPress(row.pressed, false);
        if (!row.hovered.isEmpty())
            model.hoverEnter(indexOf(row.hovered));
        // Asked for after all the state is in place, because the look is a copy that later changes
        // do not reach.
        const KeyLook look = model.look(indexOf(row.key));
        EXPECT_EQ(look.keyTop, row.keyTop);
        EXPECT_EQ(look.rim.top, row.rim);
        EXPECT_EQ(look.rimWidth, row.rimWidth);
        EXPECT_EQ(look.scale, row.scale);
        EXPECT_EQ(look.zIndex, row.zIndex);
        EXPECT_EQ(look.outerGlow, std::optional<Glow>(row.glow));
        EXPECT_EQ(look.statusDot, row.dot);
        EXPECT_EQ(look.symbol.text, row.symbol);
        // On the function keys the label is the id itself, even when an action is bound; the
        // action shows in the symbol.
        EXPECT_EQ(look.label.text, row.key);
        // A press moves two parts: the key top goes down by 1.6 while the offset of the base plate
        // shrinks from 1.8 to 0.4.
        EXPECT_EQ(look.basePlateOffset, row.pressed.isEmpty() ? 1.8 : 0.4);
        EXPECT_EQ(look.keyTopOffset, row.pressed.isEmpty() ? 0.0 : 1.6);
    }
}

TEST(KeyboardModel, TypingKeyLooksFollowBacklightHoverAndPress)
{
    // Level is the stored backlight, which may lie outside 0 to 1 or be no number at all. An empty
    // glow means that none is drawn, which is different from a glow of zero opacity.
    struct Row {
        const char *name;
        QString key;
        double level;
        bool pressed;
        bool hovered;
        Gradient keyTop;
        double legend;
        std::optional<double> glow;
        double shadow;
        double rimTop;
    };
    // The legend is 0.62 + 0.38 * level, so 0.85 gives 0.943, and it stops at 1.0. The glow is
    // 0.16 * level, 0.136 at 0.85, and is not held to level 1: 1.5 gives 0.24. A press halves the
    // glow and the shadow. Here hover wins over a press for the face, the reverse of the function
    // keys.
    const Row rows[] = {
        { "dark", u"Q"_s, 0.0, false, false, palette::keyboard::keyTopNormal, 0.62, std::nullopt, 0.7, 0.2 },
        { "at 0.05 no glow", u"Q"_s, 0.05, false, false, palette::keyboard::keyTopNormal, 0.639, std::nullopt, 0.7,
            0.2 },
        { "default level", u"Q"_s, 0.85, false, false, palette::keyboard::keyTopNormal, 0.943, 0.136, 0.7, 0.2 },
        { "full", u"Q"_s, 1.0, false, false, palette::keyboard::keyTopNormal, 1.0, 0.16, 0.7, 0.2 },
        { "pressed", u"Q"_s, 1.0, true, false, palette::keyboard::keyTopPressed, 1.0, 0.08, 0.35, 0.07 },
        { "hovered and pressed: hover colours", u"Q"_s, 1.0, true, true, palette::keyboard::keyTopHovered, 1.0, 0.08,
            0.35, 0.07 },
        { "stored 1.5 clamps at paint time", u"Q"_s, 1.5, false, false, palette::keyboard::keyTopNormal, 1.0, 0.24, 0.7,
            0.2 },
        { "stored level that is no number draws dark", u"Q"_s, std::nan(""), false, false,
            palette::keyboard::keyTopNormal, 0.62, std::nullopt, 0.7, 0.2 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ModelWorld w;
        // Set before the model is made, so the look has to come from the level the engine already
        // holds and not from a change signal.
        w.engine().setBacklightLevel(row.level);
        KeyboardModel &model = w.model();
        if (row.pressed)
            w.engine().triggerKeyPress(row.key, false);
        if (row.hovered)
            model.hoverEnter(indexOf(row.key));
        const KeyLook look = model.look(indexOf(row.key));
        EXPECT_EQ(look.keyTop, row.keyTop);
        EXPECT_EQ(look.layout, LegendLayout::single);
        EXPECT_NEAR(look.label.color.opacity, row.legend, 1e-9);
        // Compares presence first, so that a row without a glow is checked as well; the opacity is
        // compared just for rows that have one.
        EXPECT_EQ(look.backlightGlow.has_value(), row.glow.has_value());
        if (row.glow) {
            EXPECT_NEAR(look.backlightGlow->opacity, std::min(*row.glow, 1.0), 1e-9);
        }
        EXPECT_EQ(look.shadow.opacity, row.shadow);
        EXPECT_EQ(look.rim.top.opacity, row.rimTop);
        EXPECT_TRUE(look.sheen);
    }
}

TEST(KeyboardModel, LegendLayoutsAndSizesFollowTheKeyTable)
{
    ModelWorld w;
    KeyboardModel &model = w.model();
    // Has to come before the height is read, since the sizes below are fractions of the key height
    // at this width.
    model.offerWidth(740.0); // key height 38.553
    // Legends scale with this height. The letter F, at 0.32 of it, is 0.32 * 38.553 = 12.337 high,
    // and the smaller "delete" at 0.20 is 7.711.
    const double h = model.geometry().keyHeight();
    const struct {
        QString key;
        LegendLayout layout;
        QString label;
        double labelSize;
        LegendAlignment alignment;
        bool nub;
    } rows[] = {
        { u"1"_s, LegendLayout::twoLine, u"1"_s, 0.28 * h, LegendAlignment::center, false },
        { u"delete"_s, LegendLayout::iconAndLabel, u"delete"_s, 0.20 * h, LegendAlignment::trailing, false },
        { u"F"_s, LegendLayout::single, u"F"_s, 0.32 * h, LegendAlignment::center, true },
        { u"esc"_s, LegendLayout::single, u"esc"_s, 0.25 * h, LegendAlignment::topLeading, false },
        { u"space"_s, LegendLayout::none, QString(), 0.0, LegendAlignment::center, false },
        { u"arrow_down"_s, LegendLayout::chevron, QString(), 0.0, LegendAlignment::center, false },
        { u"touchID"_s, LegendLayout::touchId, QString(), 0.0, LegendAlignment::center, false },
        { u"caps lock"_s, LegendLayout::capsLock, title(KeyAction::finder), 0.2 * h, LegendAlignment::bottomLeading,
            false },
        { u"RightOption"_s, LegendLayout::actionColumn, title(KeyAction::screenCapture), 0.18 * h,
            LegendAlignment::center, false },
        { u"RightCommand"_s, LegendLayout::iconAndLabel, u"command"_s, 0.20 * h, LegendAlignment::leading, false },
    };
    // A binding changes the legend as well as the colours: Caps Lock and Right Option show the
    // title of their action, while the unbound Right Command keeps its icon and "command". Layouts
    // without text leave the label empty at size 0.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.key.toStdString());
        const KeyLook look = model.look(indexOf(row.key));
        EXPECT_EQ(look.layout, row.layout);
        EXPECT_EQ(look.label.text, row.label);
        EXPECT_NEAR(look.label.size, row.labelSize, 1e-9);
        EXPECT_EQ(look.alignment, row.alignment);
        EXPECT_EQ(look.tactileNub.has_value(), row.nub);
    }
    const KeyLook chevron = model.look(indexOf(u"arrow_down"));
    EXPECT_EQ(chevron.symbol.text, u"chevron.down"_s);
    // The lower limit of 8 keeps the chevron readable on low keys: for a key 17.03 high, 0.44 *
    // 17.03 = 7.49 would be too small and 8 is used.
    EXPECT_NEAR(chevron.symbol.size, std::max(0.44 * model.geometry().arrowKeyHeight(), 8.0), 1e-9);
    EXPECT_EQ(chevron.cornerRadius, 4.5);
    EXPECT_FALSE(chevron.sheen);
}

TEST(KeyboardModel, CapsLockAndSpecialKeysShowTheirBindingState)
{
    ModelWorld w;
    KeyboardModel &model = w.model();
    const int caps = indexOf(u"caps lock");
    // A copy taken at this moment, so it is fetched again after each change of the profile or the
    // selection.
    KeyLook look = model.look(caps);
    EXPECT_EQ(look.keyTop, palette::keyboard::customizedActive);
    EXPECT_EQ(look.label.color, palette::mintTeal);
    EXPECT_EQ(look.label.weight, FontWeight::bold);
    // Stops the test here if there is no symbol, because the next line dereferences it.
    ASSERT_TRUE(look.statusSymbol.has_value());
    EXPECT_EQ(look.statusSymbol->text, icon(KeyAction::finder));
    EXPECT_EQ(look.statusDotSize, 4.0);
    // The light follows the binding, mint while bound and faint white once the key is reset.
    EXPECT_EQ(look.indicatorLight, std::optional(palette::mintTeal.withOpacity(0.35)));

    w.profile.resetToDefault(FKey::capsLock); // unbound, at the default backlight
    look = model.look(caps);
    EXPECT_EQ(look.label.text, u"caps lock"_s);
    // At the default level of 0.85 a typing key's legend has an opacity of 0.943, so this legend
    // follows a dimmer scale of its own.
    EXPECT_NEAR(look.label.color.opacity, 0.8475, 1e-9);
    EXPECT_EQ(look.statusDot, StatusDotKind::ring);
    EXPECT_EQ(look.statusDotColor, palette::mintTeal.withOpacity(0.45));
    EXPECT_EQ(look.indicatorLight, std::optional(palette::white.withOpacity(0.12)));

    w.selection.select(FKey::capsLock); // selected: black legend, no dot, drawn above its neighbours
    look = model.look(caps);
    EXPECT_EQ(look.label.color, palette::black);
    EXPECT_EQ(look.statusDot, StatusDotKind::none);
    // The same level as a selected function key; keys at rest are at 1.
    EXPECT_EQ(look.zIndex, 100);

    w.selection.select(FKey::fnGlobe); // an unbound special key keeps its white legend on the mint face
    look = model.look(indexOf(u"FnGlobe"));
    EXPECT_EQ(look.layout, LegendLayout::iconAndLabel);
    // Red alone is enough to tell the two legends apart, as white has it in full and the black of
    // the selected Caps Lock has none.
    EXPECT_EQ(look.label.color.red, 1.0);
}
