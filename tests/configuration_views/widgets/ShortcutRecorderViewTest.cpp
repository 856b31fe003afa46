/*
 * Checks how a shortcut recorder turns key presses into a stored list of shortcuts, first alone in
 * a plain window and then inside the action picker's keyboard-shortcut card. A click on a record
 * button installs an application-wide key capture; presses then go through translation into the
 * list or the F-key's record until recording ends, and from then on they reach the focused widget
 * again. The tests therefore look at both ends of that path: what was stored, and what the field,
 * the program's shortcuts or the key grabs saw. Widgets are found by object name, and time runs on
 * a simulated scheduler, so nothing waits for a real clock.
 */
#include "Tobrin/configuration_views/widgets/ShortcutRecorderView.h"

#include "Tobrin/configuration_views/widgets/ActionPickerView.h"
#include "Tobrin/configuration_views/widgets/ActionRowWidget.h"
#include "Tobrin/configuration_views/widgets/KeyboardShortcutCard.h"
#include "Tobrin/configuration_views/widgets/RecorderKeyCapture.h"
#include "Tobrin/engine/KeyGrabPlanner.h"
#include "Tobrin/platform/NativeKeyReader.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/BadgeWidget.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "common/NamedChild.h"
#include "configuration_views/MemoryShortcutStore.h"
#include "configuration_views/PickerWorld.h"
#include "configuration_views/widgets/PickerParts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

// One bit for each modifier, so they combine with | as in RecorderKeyPress::modifierFlags. Qt's
// ControlModifier corresponds to kCommand here and its MetaModifier to kControl, which is why the
// tests press Ctrl to get ⌘.
constexpr std::uint64_t kShift = 0x20000;
constexpr std::uint64_t kControl = 0x40000;
constexpr std::uint64_t kOption = 0x80000;
constexpr std::uint64_t kCommand = 0x100000;

// Counts the key presses that reach the application's filters after the recorder's, as the engine's monitor of
// the program's windows does.
class LaterMonitor : public QObject {
public:
    // Qt runs the application's event filters newest first. The monitor has to be built before
    // recording starts: the recorder's filter is then the newer one and sees each key first, and a
    // press it consumes is not counted here.
    LaterMonitor() { qApp->installEventFilter(this); }
    ~LaterMonitor() override { qApp->removeEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A press that comes through the window system passes the application's filters once for
        // the window and again for the focused widget. Counting the window alone gives one per
        // press.
        if (event->type() == QEvent::KeyPress && watched->isWindowType())
            ++presses;
        // False lets the event travel on, so that counting does not change where the key goes.
        return false;
    }
};

// The recorder's part of that type and object name.
template <class T = ChipButton> T &part(ShortcutRecorderView &view, const QString &name)
{
    return *namedChild<T>(view, name);
}

// The key rows the recorder shows now, in list order.
QList<QWidget *> shownRows(ShortcutRecorderView &view)
{
    QList<QWidget *> rows;
    // Rows are named row.0, row.1 and so on without gaps, and the search stops at the first
    // missing name. A row left with a stale number after a removal would make the list come out
    // short.
    for (int i = 0; auto *row = view.findChild<QWidget *>(u"row.%1"_s.arg(i)); ++i)
        rows.append(row);
    return rows;
}

// A list and mode kept in memory, with a field beside the recorder that has the keyboard focus.
struct RecorderWindow {
    // The store works on this list, this mode and this save count, so the tests read the results
    // straight from the members. They are declared before the window, as are the system and the
    // player, because members are destroyed in reverse order and the recorder inside the window
    // uses them until it goes.
    QList<CustomShortcut> list;
    MultiKeyPlaybackMode mode = MultiKeyPlaybackMode::simultaneous;
    int saves = 0;
    sim::SimSystem sys;
    RecordingPlayer player;
    QWidget window;
    QLineEdit *field = nullptr;
    // The window owns the view through Qt's parent link. The guarded pointer turns null when a
    // test deletes the view early, and the window then has one child fewer to delete.
    QPointer<ShortcutRecorderView> view;

    explicit RecorderWindow(const NativeKeyReader *reader = nullptr)
    {
        auto *column = new QVBoxLayout(&window);
        field = new QLineEdit(&window);
        column->addWidget(field);
        // Without a reader, keys are identified by Qt's key code alone, which keeps the expected
        // codes independent of the machine's keyboard.
        view = new ShortcutRecorderView(
            std::make_unique<ShortcutRecorder>(
                std::make_unique<MemoryShortcutStore>(list, mode, saves), sys.scheduler, player),
            reader, nullptr, &window);
        column->addWidget(view);
        window.resize(300, 500);
        window.show();
        window.activateWindow();
        // The field takes the focus so that a key the recorder lets through leaves a visible trace
        // as text.
        field->setFocus();
        QApplication::processEvents();
    }
    void click(QWidget &widget)
    {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
        QApplication::processEvents();
    }
    // Writes each shortcut as its key code, a colon, the modifiers in the fixed order ⌘⌥⌃⇧ and the
    // display text: key code 21 with command and shift becomes 21:⌘⇧4. The five strings are filled
    // in by a single arg call, so a percent sign in the display text is not taken for a
    // placeholder.
    QStringList recorded() const
    {
        QStringList out;
        for (const CustomShortcut &s : list)
            out.append(u"%1:%2%3%4%5%6"_s.arg(s.keyCode).arg(s.command ? u"⌘"_s : u""_s, s.option ? u"⌥"_s : u""_s,
                s.control ? u"⌃"_s : u""_s, s.shift ? u"⇧"_s : u""_s, s.keyDisplay));
        return out;
    }
};

// Keys reach the program the way the window system delivers them (to the window) and the way a widget is sent
// one directly; the recorder takes both.
enum class Road { window, widget };

// The window road enters at the top-level window and is routed to the focused widget, as real
// typing is. The widget road sends the key to the field itself and passes no window object, so
// LaterMonitor counts nothing there.
void press(RecorderWindow &w, Road road, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    if (road == Road::window)
        QTest::keyClick(w.window.windowHandle(), key, modifiers);
    else
        QTest::keyClick(w.field, key, modifiers);
    QApplication::processEvents();
}

// Four presses give three entries, because Shift alone is not a shortcut. The field keeps the
// focus throughout, so its empty text shows that the keys were consumed and did not merely go
// elsewhere.
TEST(ShortcutRecorderView, KeysPressedWhileRecordingAreRecordedAndReachNothingElseUntilRecordingStops)
{
    for (Road road : { Road::window, Road::widget }) {
        SCOPED_TRACE(road == Road::window ? "window" : "widget");
        RecorderWindow w;
        LaterMonitor monitor;
        w.click(part(*w.view, u"sequenceButton"_s));
        ASSERT_TRUE(w.view->capture().isInstalled());
        EXPECT_TRUE(w.field->hasFocus());
        press(w, road, Qt::Key_Shift, Qt::ShiftModifier);
        press(w, road, Qt::Key_A);
        press(w, road, Qt::Key_4, Qt::ControlModifier | Qt::ShiftModifier);
        press(w, road, Qt::Key_F5);
        EXPECT_EQ(w.recorded(), (QStringList { u"0:A"_s, u"21:⌘⇧4"_s, u"96:F5"_s }));
        EXPECT_EQ(w.field->text(), QString());
        // On the widget road the count would be zero whether or not the recorder consumed the
        // keys, so it is checked for the window road alone.
        if (road == Road::window) {
            EXPECT_EQ(monitor.presses, 0);
        }
        EXPECT_TRUE(w.view->recorder().isRecording());

        w.click(part(*w.view, u"doneButton"_s));
        EXPECT_FALSE(w.view->capture().isInstalled());
        // The click on the Done button may have moved the focus, and B has to land in the field to
        // show that keys pass again.
        w.field->setFocus();
        press(w, road, Qt::Key_B);
        EXPECT_EQ(w.field->text(), u"b"_s);
        EXPECT_EQ(w.list.size(), 3);
        if (road == Road::window) {
            // One press, the B: the four made while recording were not delivered late either.
            EXPECT_EQ(monitor.presses, 1);
        }
    }
}

// Another of the program's windows (a floating panel the user types in while a recording waits) keeps its keys;
// the recorder takes them again in its own window.
TEST(ShortcutRecorderView, KeysTypedIntoAnotherOfTheProgramsWindowsAreNotRecorded)
{
    RecorderWindow w;
    w.click(part(*w.view, u"sequenceButton"_s));
    ASSERT_TRUE(w.view->capture().isInstalled());
    // The line edit has no parent, which makes it a top-level window of its own. Both roads are
    // tried on it, A through its window and B sent to the widget.
    QLineEdit panel;
    panel.resize(200, 40);
    panel.show();
    panel.activateWindow();
    panel.setFocus();
    QApplication::processEvents();
    QTest::keyClick(panel.windowHandle(), Qt::Key_A);
    QTest::keyClick(&panel, Qt::Key_B);
    QApplication::processEvents();
    EXPECT_EQ(panel.text(), u"ab"_s);
    EXPECT_TRUE(w.list.isEmpty());
    EXPECT_TRUE(w.view->recorder().isRecording());

    // Recording was not stopped by the typing in the panel, so the same session goes on and takes
    // C and D without another click on the button.
    press(w, Road::window, Qt::Key_C);
    press(w, Road::widget, Qt::Key_D);
    EXPECT_EQ(w.recorded(), (QStringList { u"8:C"_s, u"2:D"_s }));
    EXPECT_EQ(w.field->text(), QString());
}

TEST(ShortcutRecorderView, ARecordedKeyFiresNoShortcutOfTheProgram)
{
    RecorderWindow w;
    int fired = 0;
    auto *shortcut = new QShortcut(QKeySequence(u"Ctrl+S"_s), &w.window);
    QObject::connect(shortcut, &QShortcut::activated, [&fired] { ++fired; });
    // This button records a single key and then stops by itself, unlike the sequence button, which
    // keeps recording until Done.
    w.click(part(*w.view, u"recordButton"_s));
    press(w, Road::window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w.recorded(), QStringList { u"1:⌘S"_s });
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(w.view->capture().isInstalled());
    // The same press again, now with the capture gone. It fires the shortcut, which proves that
    // the shortcut works and that the zero above was the recorder's doing; the list stays at one
    // entry.
    press(w, Road::window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(w.list.size(), 1);
}

TEST(ShortcutRecorderView, HidingOrDestroyingTheRecorderEndsTheRecordingAndGivesTheKeysBack)
{
    for (bool destroy : { false, true }) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        RecorderWindow w;
        w.click(part(*w.view, u"sequenceButton"_s));
        ASSERT_TRUE(w.view->capture().isInstalled());
        if (destroy)
            delete w.view.data();
        else
            w.view->hide();
        QApplication::processEvents();
        // After a deletion there is no recorder left to ask, so its state is checked for the
        // hidden case alone.
        if (!destroy) {
            EXPECT_FALSE(w.view->recorder().isRecording());
        }
        // The field was given the focus when the window was built and is not focused again here:
        // the key must reach it with no further help once the recorder has gone.
        press(w, Road::window, Qt::Key_C);
        EXPECT_EQ(w.field->text(), u"c"_s);
        EXPECT_TRUE(w.list.isEmpty());
    }
}

// A platform reader that knows two keys by their scan codes.
class FakeReader : public NativeKeyReader {
public:
    // Scan code 13 gives characters that depend on shift, and 71 gives a key code with no
    // characters. Any other scan code gives no reading, which sends translate to its second way,
    // Qt's key code.
    std::optional<Reading> read(std::uint32_t scanCode, std::uint32_t, bool shift) const override
    {
        if (scanCode == 13)
            return Reading { .keyCode = 21, .characters = shift ? u"$"_s : u"4"_s };
        if (scanCode == 71)
            return Reading { .keyCode = 96, .characters = {} };
        return std::nullopt;
    }
};

TEST(ShortcutRecorderView, KeysAreReadThroughThePlatformReaderAndElseThroughQtsKeyCode)
{
    const FakeReader reader;
    struct Case {
        const char *name;
        quint32 scanCode;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::optional<RecorderKeyPress> expected;
    };
    // With the reader, scan code 13 and shift give key code 21 and "$", and Qt's Ctrl becomes
    // kCommand. Without a reading, Key_A becomes code 0, and its text, the control character 1
    // that Ctrl+A produces, is replaced by "A", while the printable "/" is kept. An arrow key has
    // a code but no characters, and a key unknown to both ways gives no press at all.
    const Case cases[] = {
        { "reader, shift level", 13, Qt::Key_Dollar, Qt::ControlModifier | Qt::ShiftModifier, u"$"_s,
            RecorderKeyPress { 21, kCommand | kShift, u"$"_s } },
        { "reader, no characters", 71, Qt::Key_F5, Qt::AltModifier | Qt::MetaModifier, {},
            RecorderKeyPress { 96, kOption | kControl, {} } },
        { "unknown scan code: Qt's key", 0, Qt::Key_A, Qt::ControlModifier, u"\x01"_s,
            RecorderKeyPress { 0, kCommand, u"A"_s } },
        { "Qt's key, text kept", 0, Qt::Key_Slash, {}, u"/"_s, RecorderKeyPress { 44, 0, u"/"_s } },
        { "Qt's key without characters", 0, Qt::Key_Left, {}, {}, RecorderKeyPress { 123, 0, {} } },
        { "a key neither knows", 0, Qt::Key_VolumeUp, {}, {}, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, c.scanCode, 0, 0, c.text);
        const std::optional<RecorderKeyPress> got = RecorderKeyCapture::translate(event, &reader);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        // An expected empty result ends the case here, since neither optional may be dereferenced.
        // The assertion above has already made sure that both are empty or both are filled.
        if (!got)
            continue;
        EXPECT_EQ(got->keyCode, c.expected->keyCode);
        EXPECT_EQ(got->modifierFlags, c.expected->modifierFlags);
        EXPECT_EQ(got->characters, c.expected->characters);
    }
    // Pressing by code and flags finds the same key again.
    for (std::uint16_t code : { 0, 8, 21, 36, 49, 53, 96, 122, 126 }) {
        // Goes from key code to Qt key and back, so the two lookups must agree for letters,
        // digits, editing keys, function keys and arrows. Code 0 is a valid key (A), so it cannot
        // stand for "no key"; the optional does that.
        const std::optional<Qt::Key> key = RecorderKeyCapture::qtKeyFor(code);
        ASSERT_TRUE(key) << code;
        EXPECT_EQ(RecorderKeyCapture::keyCodeFor(*key), code);
    }
    // All four flags together come back unchanged from Qt's modifiers, so no two of them share a
    // Qt modifier and none is dropped.
    EXPECT_EQ(RecorderKeyCapture::flagsOf(RecorderKeyCapture::modifiersOf(kCommand | kOption | kControl | kShift)),
        kCommand | kOption | kControl | kShift);
}

// Takes one recorder through its whole life: empty, filled by a preset, one row re-recorded, a row
// removed, mode changed, test played, cleared. Each stage starts from the list the one before it
// left, so the order of the steps matters. Rows are looked up again after every change instead of
// being kept, because a change may rebuild them.
TEST(ShortcutRecorderView, ShowsEachPartOnlyWhenTheRecorderSaysSo)
{
    RecorderWindow w;
    ShortcutRecorderView &v = *w.view;
    EXPECT_FALSE(part<QWidget>(v, u"selector"_s).isVisible());
    EXPECT_TRUE(shownRows(v).isEmpty());
    EXPECT_FALSE(part<QWidget>(v, u"banner"_s).isVisible());
    EXPECT_EQ(part(v, u"recordButton"_s).text(), u"Click to record shortcut"_s);
    EXPECT_TRUE(part(v, u"sequenceButton"_s).isVisible());
    EXPECT_FALSE(part(v, u"clearButton"_s).isVisible());
    EXPECT_FALSE(part<QWidget>(v, u"testRow"_s).isVisible());
    EXPECT_TRUE(part<QLabel>(v, u"tip"_s).isVisible());

    w.click(part(v, u"preset.3"_s));
    ASSERT_EQ(shownRows(v).size(), 3);
    EXPECT_TRUE(part<QWidget>(v, u"selector"_s).isVisible());
    EXPECT_EQ(part<QLabel>(v, u"selectorTitle"_s).text(), u"TRIGGER BEHAVIOR (3 KEYS)"_s);
    EXPECT_EQ(part(v, u"allAtOnce"_s).chipStyle().fill, palette::mintTeal);
    EXPECT_EQ(part<QLabel>(v, u"description"_s).text(), u"Presses and holds all 3 keys together at once."_s);
    EXPECT_EQ(part(v, u"testButton"_s).text(), u"Test 3 Keys (Simultaneous)"_s);
    EXPECT_EQ(part(v, u"recordButton"_s).text(), u"+ Add another key"_s);

    // Re-recording row 2: its waiting state and the banner, the sequence, clear and test parts hidden.
    w.click(*shownRows(v).at(1)->findChild<ChipButton *>(u"rerecordButton"_s));
    ASSERT_EQ(shownRows(v).size(), 3);
    EXPECT_NE(shownRows(v).at(1)->findChild<QWidget *>(u"waiting"_s), nullptr);
    EXPECT_EQ(shownRows(v).at(0)->findChild<QWidget *>(u"waiting"_s), nullptr);
    EXPECT_TRUE(part<QWidget>(v, u"banner"_s).isVisible());
    EXPECT_EQ(part<QLabel>(v, u"prompt"_s).text(), u"Press new key combo..."_s);
    EXPECT_FALSE(part(v, u"sequenceButton"_s).isVisible());
    EXPECT_FALSE(part(v, u"clearButton"_s).isVisible());
    EXPECT_FALSE(part<QWidget>(v, u"testRow"_s).isVisible());
    // The new key replaces the entry of the waiting row in place: the list stays at three, and the
    // first and last entries keep their position. Qt's Meta is recorded as ⌃.
    press(w, Road::window, Qt::Key_Z, Qt::MetaModifier);
    EXPECT_EQ(w.recorded(), (QStringList { u"0:A"_s, u"6:⌃Z"_s, u"8:C"_s }));
    auto *keyText = shownRows(v).at(1)->findChild<ChipButton *>(u"keyText"_s);
    ASSERT_NE(keyText, nullptr);
    EXPECT_EQ(keyText->text(), u"Z"_s);
    EXPECT_EQ(shownRows(v).at(1)->findChild<ChipButton *>(u"chip.0"_s)->text(), u"⌃"_s);

    // Removing the first row renumbers the rest; the mode button writes the mode.
    w.click(*shownRows(v).at(0)->findChild<ChipButton *>(u"removeButton"_s));
    ASSERT_EQ(shownRows(v).size(), 2);
    EXPECT_EQ(shownRows(v).at(0)->findChild<BadgeWidget *>(u"badge"_s)->badge().text, u"Key 1"_s);
    w.click(part(v, u"inSequence"_s));
    EXPECT_EQ(w.mode, MultiKeyPlaybackMode::sequential);
    // The caption follows both the count and the mode, so one removal and one click turn "Test 3
    // Keys (Simultaneous)" into "Test 2 Keys (Sequence)".
    EXPECT_EQ(part(v, u"testButton"_s).text(), u"Test 2 Keys (Sequence)"_s);

    // The test plays and shows its feedback for 1.8 s.
    w.click(part(v, u"testButton"_s));
    ASSERT_EQ(w.player.plays.size(), 1);
    EXPECT_EQ(w.player.plays.at(0).first.size(), 2);
    EXPECT_TRUE(part(v, u"feedback"_s).isVisible());
    EXPECT_EQ(part(v, u"feedback"_s).text(), u"Fired 2 keys (Sequential)!"_s);
    // Moves the simulated clock by the full time the feedback stays up; the timer that hides it
    // runs within this call.
    w.sys.scheduler.advanceBy(1.8);
    QApplication::processEvents();
    EXPECT_FALSE(part(v, u"feedback"_s).isVisible());

    w.click(part(v, u"clearButton"_s));
    EXPECT_TRUE(w.list.isEmpty());
    // Clearing empties the list but leaves the chosen mode alone.
    EXPECT_EQ(w.mode, MultiKeyPlaybackMode::sequential);
    EXPECT_TRUE(shownRows(v).isEmpty());
    EXPECT_FALSE(part(v, u"clearButton"_s).isVisible());
    EXPECT_EQ(part(v, u"recordButton"_s).text(), u"Click to record shortcut"_s);
}

// The picker for F5 in a window of its own, on top of the in-memory profile, usage and executor of
// PickerWorld. The base class is built first and destroyed last, and the grabs are declared before
// the window, so whatever the picker points to outlives it.
struct CardWindow : PickerWorld {
    // The program's key grabs, which the recorder holds aside while it records; only when asked for.
    std::optional<KeyGrabPlanner> grabs;
    QWidget window;
    ActionPickerView *picker = nullptr;

    explicit CardWindow(bool grabbing = false)
    {
        // The planner has to exist before the picker is made, because the picker is handed its
        // address, or null when no grabs are wanted.
        if (grabbing) {
            grabs.emplace(profile, sys.studioWindow, sys.workspace, sys.applicationShell, sys.inputSources);
            // The program has the keyboard: its window is where the recorder takes keys.
            sys.applicationShell.setActive(true);
        }
        window.resize(330, 900);
        picker = new ActionPickerView(makePicker(FKey::f5, { .keyGrabs = grabs ? &*grabs : nullptr }), &window);
        picker->resize(330, 900);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }
    KeyboardShortcutCard &card()
    {
        auto *found = dynamic_cast<KeyboardShortcutCard *>(picker->entryFor(KeyAction::keyboardShortcut));
        // Throwing makes the running test fail with a message, where a reference to a missing card
        // would be undefined behaviour.
        if (!found)
            throw std::runtime_error("no keyboard-shortcut card");
        return *found;
    }
    void click(QWidget &widget)
    {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
        QApplication::processEvents();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window.windowHandle(), key, modifiers);
        QApplication::processEvents();
    }
    std::optional<Badge> badge() { return card().shown().badge; }
};

// Compares two lists: the grabs the planner wants for the current profile, and those in force at
// the input sources. They must be equal whenever nothing records, and the second must be empty
// while something does.
TEST(KeyboardShortcutCard, TheProgramsKeyGrabsStepAsideOnlyWhileRecording)
{
    CardWindow w(true);
    KeyGrabPlanner &grabs = *w.grabs;
    // Gives F6 an action so that at least one grab exists beforehand; otherwise the empty list
    // during recording would prove nothing.
    w.profile.setAction(KeyAction::notes, FKey::f6);
    const QList<KeyGrab> bound = grabs.keyGrabs();
    ASSERT_FALSE(bound.isEmpty());
    w.click(cardHeader(w.card()));
    QPointer<ShortcutRecorderView> recorder = editorPart<ShortcutRecorderView>(w.card(), u"recorder"_s);
    ASSERT_TRUE(recorder);
    EXPECT_FALSE(w.sys.inputSources.keyGrabs().isEmpty());

    // A single key: the grabs go while it records and come back with the key recorded (F5 now bound too).
    w.click(part(*recorder, u"recordButton"_s));
    EXPECT_TRUE(w.sys.inputSources.keyGrabs().isEmpty());
    // F6 is itself one of the program's bound keys, and it is recorded as a plain key instead of
    // running its action.
    w.key(Qt::Key_F6);
    EXPECT_FALSE(recorder->recorder().isRecording());
    EXPECT_EQ(w.profile.actionConfig(FKey::f5).customShortcut->keyCode, virtualKeyCode(FKey::f6));
    EXPECT_EQ(w.sys.inputSources.keyGrabs(), grabs.keyGrabs());
    EXPECT_GT(grabs.keyGrabs().size(), bound.size());

    // The recorder that goes while recording (another action chosen) gives them back too.
    w.click(part(*recorder, u"sequenceButton"_s));
    EXPECT_TRUE(w.sys.inputSources.keyGrabs().isEmpty());
    w.picker->presenter().selectAction(KeyAction::notes);
    QApplication::processEvents();
    EXPECT_FALSE(grabs.isHeld());
    EXPECT_EQ(w.sys.inputSources.keyGrabs(), grabs.keyGrabs());
}

TEST(KeyboardShortcutCard, AnotherKeyEndsTheRecordingSoNeitherKeyRecordsIt)
{
    CardWindow w;
    w.click(cardHeader(w.card()));
    // F6 gets the same action, so its card has an open editor too once the picker switches to it.
    // Without that there would be no recorder to look at after the switch.
    w.profile.setAction(KeyAction::keyboardShortcut, FKey::f6);
    const ConfiguredAction f5 = w.profile.actionConfig(FKey::f5);
    const ConfiguredAction f6 = w.profile.actionConfig(FKey::f6);
    QPointer<ShortcutRecorderView> recorder = editorPart<ShortcutRecorderView>(w.card(), u"recorder"_s);
    ASSERT_TRUE(recorder);
    w.click(part(*recorder, u"sequenceButton"_s));
    ASSERT_TRUE(recorder->recorder().isRecording());

    w.picker->setKey(FKey::f6);
    QApplication::processEvents();
    // The editor is looked up again, since the switch may have replaced the recorder that was
    // recording for F5.
    ASSERT_TRUE(editorPart<ShortcutRecorderView>(w.card(), u"recorder"_s));
    EXPECT_FALSE(editorPart<ShortcutRecorderView>(w.card(), u"recorder"_s)->recorder().isRecording());
    w.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(w.profile.actionConfig(FKey::f5), f5);
    EXPECT_EQ(w.profile.actionConfig(FKey::f6), f6);
}

TEST(KeyboardShortcutCard, RecordsIntoTheKeysRecordAndCountsFromTwoKeysOn)
{
    CardWindow w;
    EXPECT_EQ(editorPart<ShortcutRecorderView>(w.card(), u"recorder"_s), nullptr);
    EXPECT_EQ(w.card().testButton(), nullptr);
    w.click(cardHeader(w.card()));
    QPointer<ShortcutRecorderView> recorder = editorPart<ShortcutRecorderView>(w.card(), u"recorder"_s);
    ASSERT_TRUE(recorder);
    // The card offers no test button of its own even with the editor open; testing is done with
    // the button inside the recorder.
    EXPECT_EQ(w.card().testButton(), nullptr);

    w.click(part(*recorder, u"recordButton"_s));
    w.key(Qt::Key_C, Qt::ControlModifier);
    ConfiguredAction stored = w.profile.actionConfig(FKey::f5);
    EXPECT_EQ(stored.action, KeyAction::keyboardShortcut);
    ASSERT_EQ(stored.customShortcuts.size(), 1);
    EXPECT_EQ(stored.customShortcut->keyCode, 8);
    // A single key shows no badge; the count starts at two.
    EXPECT_FALSE(w.badge().has_value());

    w.click(part(*recorder, u"recordButton"_s));
    w.key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(w.badge().has_value());
    EXPECT_EQ(w.badge()->text, u"2 KEYS"_s);
    ASSERT_EQ(shownRows(*recorder).size(), 2);
    // The recorder fits the panel: nothing widens the list, and every row's buttons are inside it.
    EXPECT_LE(pickerList(*w.picker).widget()->width(), pickerList(*w.picker).viewport()->width());
    for (QWidget *row : shownRows(*recorder)) {
        auto *remove = row->findChild<QWidget *>(u"removeButton"_s);
        // The button's right edge, mapped into the picker's coordinates, must not lie beyond the
        // width of the list's visible part.
        EXPECT_LE(remove->mapTo(w.picker, QPoint(remove->width(), 0)).x(), pickerList(*w.picker).viewport()->width());
    }

    // The test plays the keys through the executor and counts no use.
    const QList<KeyAction> usedBefore = w.usage.actions(ActionUsageFilter::frequentlyUsed, 3);
    const int runs = static_cast<int>(w.executor.runs.size());
    w.click(part(*recorder, u"testButton"_s));
    ASSERT_EQ(w.executor.plays.size(), 1);
    EXPECT_TRUE(part(*recorder, u"feedback"_s).isVisible());
    EXPECT_LE(pickerList(*w.picker).widget()->width(), pickerList(*w.picker).viewport()->width());
    EXPECT_EQ(w.executor.plays.at(0).first.size(), 2);
    EXPECT_EQ(w.executor.runs.size(), runs);
    EXPECT_EQ(w.usage.actions(ActionUsageFilter::frequentlyUsed, 3), usedBefore);

    // Choosing another action while recording drops the recorder and its hook; the count stays on the header.
    w.click(part(*recorder, u"sequenceButton"_s));
    ASSERT_TRUE(recorder->capture().isInstalled());
    EXPECT_TRUE(part<QWidget>(*recorder, u"banner"_s).isVisible());
    EXPECT_LE(pickerList(*w.picker).widget()->width(), pickerList(*w.picker).viewport()->width());
    w.picker->presenter().selectAction(KeyAction::copy);
    QApplication::processEvents();
    // The dropped editor is deleted through a deferred-delete event, which processEvents does not
    // deliver outside a running event loop. Sending it by hand frees the recorder now, and the
    // guarded pointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(editorPart<ShortcutRecorderView>(w.card(), u"recorder"_s), nullptr);
    EXPECT_EQ(w.badge()->text, u"2 KEYS"_s);
    // A key pressed after the recorder is gone must not be added: the record still holds two
    // shortcuts.
    w.key(Qt::Key_X);
    EXPECT_EQ(w.profile.actionConfig(FKey::f5).customShortcuts.size(), 2);
}

} // namespace
} // namespace tobrin::test
