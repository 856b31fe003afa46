#include "Tobrin/configuration_views/widgets/RecorderKeyCapture.h"
#include "Tobrin/configuration_views/widgets/ShortcutRecorderView.h"
#include "Tobrin/platform/x11/X11KeyReader.h"
#include "X11World.h"
#include "XDesktop.h"
#include "configuration_views/MemoryShortcutStore.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <X11/keysym.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace xdesktop;

namespace {

using X11ShortcutRecorder = x11test::WorldOnTestDisplay;

// The recorder in a window of the program's own, beside a field that has the keyboard.
struct RecorderInWindow {
    QList<CustomShortcut> list;
    MultiKeyPlaybackMode mode = MultiKeyPlaybackMode::simultaneous;
    int writes = 0;
    test::RecordingPlayer player;
    QWidget window;
    QLineEdit *field = nullptr;
    ShortcutRecorderView *view = nullptr;

    explicit RecorderInWindow(x11test::X11World &world, KeyGrabPlanner *grabs = nullptr)
    {
        auto *column = new QVBoxLayout(&window);
        field = new QLineEdit(&window);
        column->addWidget(field);
        view = new ShortcutRecorderView(
            std::make_unique<ShortcutRecorder>(
                std::make_unique<test::MemoryShortcutStore>(list, mode, writes), world.scheduler, player),
            &world.x->keyReader(), grabs, &window);
        column->addWidget(view);
        window.setWindowTitle(u"tobrin-recorder"_s);
        window.resize(320, 480);
        window.show();
    }
};

TEST_F(X11ShortcutRecorder, RecordsTheProgramsOwnKeysAheadOfTheEnginesMonitorThroughTheKeyTable)
{
    RecorderInWindow w(*world);
    ASSERT_TRUE(activateOwnWindow(w.window));
    w.field->setFocus();

    // F6 is one of the program's keys, which the engine's monitor keeps from its windows: the recorder comes
    // first. Control is the core's Command; the 4 key reads as its shifted symbol.
    w.view->recorder().startSequenceCapture();
    run(u"xdotool"_s, { u"key"_s, u"F6"_s, u"ctrl+shift+4"_s, u"a"_s, u"Left"_s });
    ASSERT_TRUE(eventually([&] { return w.list.size() == 4; })) << w.list.size();
    struct Expected {
        std::uint16_t keyCode;
        bool command;
        bool shift;
        QString display;
    };
    const Expected expected[] = {
        { 97, false, false, u"F6"_s },
        { 21, true, true, u"$"_s },
        { 0, false, false, u"A"_s },
        { 123, false, false, u"←"_s },
    };
    for (qsizetype i = 0; i < w.list.size(); ++i) {
        SCOPED_TRACE(i);
        const CustomShortcut &got = w.list.at(i);
        const Expected &want = expected[i];
        EXPECT_EQ(got.keyCode, want.keyCode);
        EXPECT_EQ(got.command, want.command);
        EXPECT_EQ(got.shift, want.shift);
        EXPECT_FALSE(got.option || got.control);
        EXPECT_EQ(got.keyDisplay, want.display);
    }
    EXPECT_EQ(w.field->text(), QString());

    // Stopped, the keys reach the field again, and nothing more is recorded.
    w.view->recorder().stopRecording();
    EXPECT_FALSE(w.view->capture().isInstalled());
    run(u"xdotool"_s, { u"key"_s, u"b"_s });
    EXPECT_TRUE(eventually([&] { return w.field->text() == u"b"_s; })) << w.field->text().toStdString();
    EXPECT_EQ(w.list.size(), 4);
}

TEST_F(X11ShortcutRecorder, RecordsAKeyTheProfileBindsAndTheKeyRunsItsActionOnceDone)
{
    // F5 plays Command-B: the engine grabs it on the root window (and hears it on the raw road), so without the
    // keys stepping aside it would run and never reach the recorder.
    CustomShortcut b;
    b.keyCode = 11;
    b.command = true;
    world->bind(FKey::f5, ConfiguredAction({ .action = KeyAction::keyboardShortcut, .customShortcut = b }));
    auto runs = [this] { return world->usage.useCount(KeyAction::keyboardShortcut); };
    const qint64 before = runs();
    RecorderInWindow w(*world, &world->keyGrabs);
    ASSERT_TRUE(activateOwnWindow(w.window));
    w.field->setFocus();
    world->sys.applicationShell.setActive(true);
    ASSERT_FALSE(world->x->inputSources().grabbedKeycodes().isEmpty());

    w.view->recorder().startSequenceCapture();
    EXPECT_TRUE(world->x->inputSources().grabbedKeycodes().isEmpty());
    run(u"xdotool"_s, { u"key"_s, u"F5"_s });
    ASSERT_TRUE(eventually([&] { return w.list.size() == 1; })) << w.list.size();
    EXPECT_EQ(w.list.constFirst().keyCode, virtualKeyCode(FKey::f5));
    settle(100);
    EXPECT_EQ(runs(), before);

    // A recording left waiting while another application has the keyboard: the key is grabbed and runs its action
    // there, and nothing is recorded; with the keyboard back the recording takes keys again.
    world->sys.applicationShell.setActive(false);
    EXPECT_FALSE(world->x->inputSources().grabbedKeycodes().isEmpty());
    run(u"xdotool"_s, { u"key"_s, u"F5"_s });
    EXPECT_TRUE(eventually([&] { return runs() == before + 1; })) << runs() - before;
    EXPECT_EQ(w.list.size(), 1);
    world->sys.applicationShell.setActive(true);
    EXPECT_TRUE(world->x->inputSources().grabbedKeycodes().isEmpty());
    run(u"xdotool"_s, { u"key"_s, u"F5"_s });
    ASSERT_TRUE(eventually([&] { return w.list.size() == 2; })) << w.list.size();
    settle(100);
    EXPECT_EQ(runs(), before + 1);

    // Done: the grab is back and F5 runs its action again; the last press that ran is only a moment ago.
    w.view->recorder().stopRecording();
    EXPECT_FALSE(world->x->inputSources().grabbedKeycodes().isEmpty());
    waitForNextPress();
    run(u"xdotool"_s, { u"key"_s, u"F5"_s });
    EXPECT_TRUE(eventually([&] { return runs() == before + 2; })) << runs() - before;
    EXPECT_EQ(w.list.size(), 2);

    // A recording that ends with its window (closed while recording) gives the grabs back too.
    w.view->recorder().startSequenceCapture();
    EXPECT_TRUE(world->x->inputSources().grabbedKeycodes().isEmpty());
    w.window.close();
    EXPECT_FALSE(w.view->recorder().isRecording());
    EXPECT_FALSE(world->x->inputSources().grabbedKeycodes().isEmpty());
}

TEST(X11KeyReaderText, OnlyPrintableSymbolsGiveCharacters)
{
    struct Case {
        unsigned long keysym;
        QString text;
    };
    const Case cases[] = {
        { XK_a, u"a"_s },
        { XK_dollar, u"$"_s },
        { XK_eacute, u"é"_s },
        { 0x01000000 | 0x20ac, u"€"_s },
        { 0x01000000 | 0x1f600, u"😀"_s },
        { XK_Return, {} },
        { XK_F5, {} },
        { XK_BackSpace, {} },
        { 0x01000000 | 0x07, {} },
        { 0x01000000 | 0x9b, {} },
        { 0, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keysym);
        EXPECT_EQ(x11::X11KeyReader::charactersOf(c.keysym), c.text);
    }
}

} // namespace
