/*
 * Takes the clipboard panel, the scratchpad and the ring through showing, hiding, toggling and
 * placement on the simulated machine. Time moves only when a test advances it, so a fade can be
 * examined halfway. The evidence comes from the journal the recording windows write and from the
 * simulated system's own trace. Two states are kept apart throughout: isVisible() is the panel's
 * view of itself and stays true until a fade-out ends, while isOnScreen() tells whether the window
 * is really up.
 */
#include "PanelWorld.h"

#include <gtest/gtest.h>

using namespace panels;
using namespace Qt::Literals::StringLiterals;

namespace {

class FloatingPanelTest : public ::testing::Test {
protected:
    PanelWorld w;

    // Each panel by name, as the executor toggles it.
    FloatingPanel &panel(const QString &name)
    {
        // Any name other than these two yields the ring, a misspelt one included.
        if (name == u"clipboard")
            return w.clipboardPanel;
        if (name == u"scratchpad")
            return w.scratchpad;
        return w.ring;
    }
    // The blanks around the name match it only as the middle field of a line, as in "0 ring
    // front".
    QStringList journalOf(const QString &name) const { return w.journal.filter(u' ' + name + u' '); }
};

TEST_F(FloatingPanelTest, ShowAndHideRunTheirStepsWithEachPanelsFades)
{
    struct Case {
        QString panel;
        QString fadeIn;
        QString fadeOut;
        // The time the window leaves the screen: hidden at 1.0 plus the fade-out, so 1.12 or 1.15.
        double out;
    };
    const Case cases[] = {
        { u"clipboard"_s, u"0.16"_s, u"0.12"_s, 1.12 },
        { u"scratchpad"_s, u"0.16"_s, u"0.12"_s, 1.12 },
        { u"ring"_s, u"0.18"_s, u"0.15"_s, 1.15 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.panel.toStdString());
        PanelWorld world;
        // The three panels have different types, so each is cast to the base for the conditional
        // to have one type.
        FloatingPanel &p = c.panel == u"clipboard" ? static_cast<FloatingPanel &>(world.clipboardPanel)
            : c.panel == u"scratchpad"             ? static_cast<FloatingPanel &>(world.scratchpad)
                                                   : static_cast<FloatingPanel &>(world.ring);
        // Starts inactive so that show() has something to activate; the trace is later expected to
        // hold exactly one activation, so hiding adds none.
        world.sys.applicationShell.setActive(false);
        p.show();
        EXPECT_TRUE(p.isVisible());
        EXPECT_TRUE(world.sys.applicationShell.isActive());
        world.at(1.0);
        p.hide();
        // 1.1 lies before the end of even the shortest fade-out, at 1.12.
        world.at(1.0 + 0.1);
        EXPECT_TRUE(p.isVisible()) << "still fading out";
        world.at(2.0);
        EXPECT_FALSE(p.isVisible());
        const QStringList steps = world.journal.filter(u' ' + c.panel + u' ');
        // Stops here if the count differs, since the checks below index into the list. Only the
        // start of the frame line is compared, as positions have their own test.
        ASSERT_EQ(steps.size(), 6);
        EXPECT_TRUE(steps[0].startsWith(u"0 "_s + c.panel + u" frame"_s));
        // The order matters: the window becomes transparent before it comes to the front, or it
        // would flash up at full strength before fading in.
        EXPECT_EQ(steps.mid(1),
            (QStringList { u"0 %1 alpha 0"_s.arg(c.panel), u"0 %1 front"_s.arg(c.panel),
                u"0 %1 fade 1 over %2"_s.arg(c.panel, c.fadeIn), u"1 %1 fade 0 over %2"_s.arg(c.panel, c.fadeOut),
                u"%1 %2 out"_s.arg(c.out).arg(c.panel) }));
        EXPECT_EQ(world.sys.trace.ofKind(u"activate"_s).size(), 1);
    }
}

TEST_F(FloatingPanelTest, ThreeQuickPressesEndHidden)
{
    for (const QString &name : { u"clipboard"_s, u"scratchpad"_s, u"ring"_s }) {
        SCOPED_TRACE(name.toStdString());
        FloatingPanel &p = panel(name);
        p.toggle();
        p.toggle(); // a fade-out starts; isVisible is still true
        p.toggle(); // so this starts a second one
        EXPECT_EQ(journalOf(name).filter(u"fade 0"_s).size(), 2);
        // Counts from the current time because the panels share one world, and at() takes an
        // absolute time.
        w.at(w.sys.clock.virtualTime() + 1.0);
        EXPECT_FALSE(p.isVisible());
        EXPECT_FALSE(p.window()->isOnScreen());
    }
}

TEST_F(FloatingPanelTest, APanelShownDuringItsFadeOutStaysUp)
{
    w.scratchpad.toggle();
    w.at(0.5);
    // This fade-out would end at 0.62. The show at 0.55 comes before that, and advancing to 2.0
    // passes the moment when the old fade could still have taken the window away.
    w.scratchpad.toggle();
    w.at(0.55);
    w.scratchpad.show();
    w.at(2.0);
    EXPECT_TRUE(w.scratchpad.isVisible());
    EXPECT_TRUE(w.scratchpad.window()->isOnScreen());
}

TEST_F(FloatingPanelTest, DeactivationHidesInvisiblyThenTwoPressesShowAgain)
{
    w.clipboardPanel.toggle();
    w.sys.applicationShell.setActive(false);
    // The panel is told separately from the shell. It takes its window down without a fade but
    // goes on counting as visible, which is why the next toggle hides instead of shows.
    w.clipboardPanel.setApplicationActive(false);
    EXPECT_FALSE(w.clipboardPanel.window()->isOnScreen());
    EXPECT_TRUE(w.clipboardPanel.isVisible());

    w.at(1.0);
    w.clipboardPanel.toggle(); // hides the panel nobody sees
    w.at(1.2);
    EXPECT_FALSE(w.clipboardPanel.isVisible());
    EXPECT_FALSE(w.clipboardPanel.window()->isOnScreen());
    w.clipboardPanel.toggle();
    EXPECT_TRUE(w.clipboardPanel.isVisible());
    EXPECT_TRUE(w.clipboardPanel.window()->isOnScreen());
    EXPECT_EQ(w.windowsBuilt, 1) << "the window is built once";
}

TEST_F(FloatingPanelTest, ReactivationBringsAShownPanelBack)
{
    w.ring.show();
    w.ring.setApplicationActive(false);
    EXPECT_FALSE(w.ring.window()->isOnScreen());
    w.ring.setApplicationActive(true);
    EXPECT_TRUE(w.ring.window()->isOnScreen());
    // A hidden panel stays hidden.
    w.ring.hide();
    // Lets the fade-out end first; until then the panel still counts as visible, and reactivation
    // is meant to bring back only a shown one.
    w.at(1.0);
    w.ring.setApplicationActive(false);
    w.ring.setApplicationActive(true);
    EXPECT_FALSE(w.ring.window()->isOnScreen());
}

TEST_F(FloatingPanelTest, Placement)
{
    const QRectF visible(0, 0, 1440, 875);
    // The two points are the expected lower left corners of the windows; y grows upwards.
    struct Case {
        const char *name;
        QPointF pointer;
        QRectF visible;
        QPointF clipboard;
        QPointF ring;
    };
    // Both windows are centred on the pointer: 720 - 460/2 = 490 and 450 - 480/2 = 210 for the
    // clipboard, 720 - 340/2 = 550 and 450 - 340/2 = 280 for the ring. The clipboard is then kept
    // 20 inside the visible frame, while the ring may run off it, as at 5 - 170 = -165. In the
    // small frame the upper bound is 400 - 460 - 20 = -80, below the lower bound of 20, and 20 is
    // used.
    const Case cases[] = {
        { "middle", { 720, 450 }, visible, { 490, 210 }, { 550, 280 } },
        { "bottom left corner", { 5, 5 }, visible, { 20, 20 }, { -165, -165 } },
        { "top right corner", { 1435, 870 }, visible, { 1440 - 460 - 20, 875 - 480 - 20 }, { 1265, 700 } },
        { "on a second screen to the right", { 2000, 400 }, visible, { 960, 160 }, { 1830, 230 } },
        { "frame too small: the lower bound wins", { 100, 100 }, QRectF(0, 0, 400, 300), { 20, 20 }, { -70, -70 } },
        { "visible frame above a dock", { 720, 10 }, QRectF(0, 70, 1440, 805), { 490, 90 }, { 550, -160 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PanelWorld world;
        // The first screen is the main one. It bounds the clipboard even with the pointer on the
        // second: 2000 - 230 = 1770 is pulled back to 960.
        world.sys.screens.setScreens({ ScreenInfo { QRectF(0, 0, 1440, 900), c.visible },
            ScreenInfo { QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1080) } });
        world.sys.pointer.setLocation(c.pointer);
        world.clipboardPanel.show();
        world.ring.show();
        world.scratchpad.show();
        EXPECT_EQ(world.clipboardPanel.window()->frame(), QRectF(c.clipboard, QSizeF(460, 480)));
        EXPECT_EQ(world.ring.window()->frame(), QRectF(c.ring, QSizeF(340, 340)));
        // The scratchpad always opens at the same place, 50 above the middle.
        const QPointF middle = c.visible.center();
        // Half of 520 by 380 is 260 by 190. With the full visible frame the middle is 720, 437.5,
        // so the corner is at 460, 297.5.
        EXPECT_EQ(world.scratchpad.window()->frame(), QRectF(middle.x() - 260, middle.y() - 190 + 50, 520, 380));
    }
}

TEST_F(FloatingPanelTest, WithoutAMainScreenThePanelKeepsItsFrame)
{
    w.sys.pointer.setLocation({ 720, 450 });
    w.clipboardPanel.show();
    w.scratchpad.show();
    const QRectF clipboard = w.clipboardPanel.window()->frame();
    const QRectF scratchpad = w.scratchpad.window()->frame();
    w.clipboardPanel.hide();
    w.scratchpad.hide();
    w.at(1.0);
    w.sys.screens.setMainScreenIndex(-1);
    // Moved away on purpose: a frame worked out from this pointer would differ from the one
    // remembered.
    w.sys.pointer.setLocation({ 10, 10 });
    w.clipboardPanel.show();
    w.scratchpad.show();
    EXPECT_EQ(w.clipboardPanel.window()->frame(), clipboard);
    EXPECT_EQ(w.scratchpad.window()->frame(), scratchpad);
    EXPECT_TRUE(w.clipboardPanel.isVisible());
}

TEST_F(FloatingPanelTest, ThePasteTargetIsNeverTheProgramItself)
{
    // The same identifier that PanelWorld gives the running program.
    w.front(u"com.tobrin.app"_s);
    w.clipboardPanel.show();
    EXPECT_FALSE(w.clipboardPanel.previousFrontmostApp()) << "never one before: no target";
    w.clipboardPanel.hide();

    w.front(u"org.gnome.TextEditor"_s);
    w.clipboardPanel.show();
    w.clipboardPanel.hide();
    // The program itself is in front at this show, so the editor from the show before is kept as
    // target.
    w.front(u"com.tobrin.app"_s);
    w.clipboardPanel.show();
    ASSERT_TRUE(w.clipboardPanel.previousFrontmostApp());
    EXPECT_EQ(w.clipboardPanel.previousFrontmostApp()->bundleIdentifier, u"org.gnome.TextEditor"_s);

    // An application without an identifier differs from the program.
    w.front(QString());
    // The panel is still up from the last show, yet showing it again takes a new target.
    w.clipboardPanel.show();
    ASSERT_TRUE(w.clipboardPanel.previousFrontmostApp());
    EXPECT_EQ(w.clipboardPanel.previousFrontmostApp()->bundleIdentifier, QString());
}

TEST_F(FloatingPanelTest, TheFirstShowMakesTheHistoryAndTakesInThePasteboard)
{
    w.copy(u"before the panel"_s);
    // Time passing alone does not make the history; only the first show does.
    w.at(5.0);
    EXPECT_FALSE(w.lazy.exists());
    w.clipboardPanel.show();
    ASSERT_TRUE(w.lazy.exists());
    w.copy(u"copied while open"_s);
    w.clipboardPanel.hide();
    w.clipboardPanel.show(); // looks at the pasteboard at once, before the next poll
    // The copy is measured off the main thread and recorded on the next turn, before any poll is due.
    w.sys.scheduler.runDue();
    // The text that lay on the pasteboard before the first show does not end up as an entry here.
    EXPECT_EQ(w.texts(), QStringList { u"copied while open"_s });
    ASSERT_TRUE(w.clipboardPanel.view());
    EXPECT_EQ(w.clipboardPanel.view()->rowCount(), 1);
}

TEST_F(FloatingPanelTest, PastingAnEntryHidesThePanelThenPastesIntoTheTarget)
{
    w.front(u"org.gnome.TextEditor"_s);
    w.clipboardPanel.show();
    w.history().addClipManually(u"pasted back"_s);
    w.front(u"com.tobrin.app"_s);
    // Drops earlier activations, so the one counted below can come only from the paste.
    w.sys.trace.clear();
    w.at(1.0);
    w.clipboardPanel.view()->pasteRow(0);
    // The fade-out starts in the same call as the paste, at time 1; the target is activated
    // without waiting for it to end.
    EXPECT_EQ(journalOf(u"clipboard"_s).last(), u"1 clipboard fade 0 over 0.12"_s);
    EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional(u"pasted back"_s));
    const QList<sim::TraceEntry> activations = w.sys.trace.ofKind(u"activate"_s);
    ASSERT_EQ(activations.size(), 1);
    EXPECT_EQ(activations[0].fields.value(u"bundleId"_s).toString(), u"org.gnome.TextEditor"_s);
    w.at(2.0);
    EXPECT_FALSE(w.clipboardPanel.isVisible());
}

TEST_F(FloatingPanelTest, TheRingHidesThenPerformsTheChosenActionOnce)
{
    w.ring.show();
    w.at(1.0);
    ASSERT_TRUE(w.ring.view());
    w.ring.view()->select(3);
    EXPECT_EQ(w.performed, QList<KeyAction> { KeyAction::paste });
    EXPECT_EQ(journalOf(u"ring"_s).last(), u"1 ring fade 0 over 0.15"_s);
    EXPECT_TRUE(w.ring.isVisible()) << "the action starts while the ring fades out";

    w.at(2.0);
    w.ring.show();
    // Dismissing hides the ring as choosing does, but the count below must still be the 1 from
    // before.
    w.ring.view()->dismiss();
    w.at(3.0);
    EXPECT_EQ(w.performed.size(), 1) << "the centre runs nothing";
    EXPECT_FALSE(w.ring.isVisible());
}

TEST_F(FloatingPanelTest, TheScratchpadKeepsItsTextAcrossShowsAndLoadsTheStoredOne)
{
    // Set before the first show, after which the view exists and holds this text.
    w.scratchpad.setStoredContent(u"from last run"_s);
    w.scratchpad.show();
    ASSERT_TRUE(w.scratchpad.view());
    EXPECT_EQ(w.scratchpad.view()->text(), u"from last run"_s);
    w.scratchpad.view()->setText(u"edited"_s);
    w.scratchpad.hide();
    w.at(1.0);
    w.scratchpad.show();
    EXPECT_EQ(w.scratchpad.view()->text(), u"edited"_s);
    EXPECT_EQ(w.scratchpad.storedContent(), u"edited"_s);
    // Clearing the stored text leaves what the open scratchpad shows.
    w.scratchpad.clear();
    EXPECT_EQ(w.scratchpad.storedContent(), QString());
    EXPECT_EQ(w.scratchpad.view()->text(), u"edited"_s);
}

} // namespace
