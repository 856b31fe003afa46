/*
 * Drives the choice of a target application, and the activate-then-wait step built on it, in a
 * simulated world whose clock moves only when a test calls `w.at()`. The first two tests ask the
 * rule directly: windows are searched front to back, then the running applications in list order,
 * and the program itself is the last resort. The fixture tests pass a block through
 * `prepareTargetAppIfTobrinActive` and check when it ran, what was in front then and what was
 * activated. Process identifiers tie windows to applications, so both lists must agree on them.
 */
#include "DispatchWorld.h"

#include <gtest/gtest.h>

using namespace dispatch;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kTerminal = u"com.apple.Terminal"_s;
const QString kAgent = u"com.example.MenuBarAgent"_s;

// The rule in front of the program: which application the window list and the running applications name.
TEST(TargetApplicationRule, PicksTheOwnerOfTheFrontmostLargeNormalWindowElseARunningRegularApplication)
{
    // Takes its argument by value, so the application shared by the whole table stays visible in
    // the other rows.
    auto hidden = [](RunningApplication a) {
        a.isHidden = true;
        return a;
    };
    auto terminated = [](RunningApplication a) {
        a.isTerminated = true;
        return a;
    };
    struct Case {
        const char *name;
        QList<WindowInfo> windows;
        QList<RunningApplication> running;
        std::optional<QString> expected; // none: no application at all
    };
    const RunningApplication program = app(kProgram, 100);
    const RunningApplication safari = app(kSafari, 200);
    const RunningApplication terminal = app(kTerminal, 300);
    const RunningApplication agent = app(kAgent, 400, ActivationPolicy::accessory);
    // Safari comes before Terminal in most running lists, so Terminal as the answer shows that its
    // window decided, and Safari that the window was rejected. A side must exceed 150: 151 x 151
    // passes, while 150 x 800 falls through to the list.
    const Case cases[] = {
        { "151 x 151 on layer 0", { window(300, 151, 151) }, { program, safari, terminal }, kTerminal },
        { "front to back: the first that qualifies", { window(200, 800, 600), window(300, 800, 600) },
            { program, terminal, safari }, kSafari },
        { "150 wide does not qualify", { window(300, 150, 800) }, { program, safari, terminal }, kSafari },
        { "150 high does not qualify", { window(300, 800, 150) }, { program, safari, terminal }, kSafari },
        { "another layer does not qualify", { window(300, 800, 600, 25) }, { program, safari, terminal }, kSafari },
        { "no layer does not qualify", { window(300, 800, 600, std::nullopt) }, { program, safari, terminal },
            kSafari },
        { "no bounds does not qualify",
            { WindowInfo { .ownerProcessIdentifier = 300, .layer = 0, .bounds = std::nullopt } },
            { program, safari, terminal }, kSafari },
        { "the program's own and an agent's windows are passed over",
            { window(100, 800, 600), window(400, 800, 600), window(300, 800, 600) },
            { program, agent, safari, terminal }, kTerminal },
        { "a window of no running application is passed over", { window(999, 800, 600) }, { program, safari },
            kSafari },
        { "a hidden owner of a window still counts", { window(300, 800, 600) }, { program, safari, hidden(terminal) },
            kTerminal },
        { "no window: the first regular, shown, running one", {},
            { program, agent, hidden(safari), terminated(app(u"com.example.Old"_s, 500)), terminal }, kTerminal },
        { "one without a bundle identifier qualifies", {}, { program, app(QString(), 600) }, QString() },
        { "only hidden or terminated others: the program itself", {},
            { program, hidden(safari), terminated(terminal), agent }, kProgram },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DispatchWorld w;
        w.sys.workspace.setRunningApplications(c.running);
        w.sys.windows.setWindows(c.windows);
        w.front(kProgram);
        const std::optional<RunningApplication> target = w.target.resolveTargetApplication(kProgram);
        // Stops the test before an empty result is dereferenced. An expected `QString()` still
        // needs an application here, one that merely lacks an identifier.
        ASSERT_TRUE(target.has_value());
        EXPECT_EQ(target->bundleIdentifier, *c.expected);
    }
}

TEST(TargetApplicationRule, StepsInOnlyWhileTheProgramIsInFront)
{
    DispatchWorld w;
    // This window is large enough to qualify, yet the application in front must win over it.
    w.sys.windows.setWindows({ window(200, 800, 600) });
    w.front(kTerminal);
    EXPECT_EQ(w.target.resolveTargetApplication(kProgram)->bundleIdentifier, kTerminal);
    // Without an identifier of its own the program cannot tell itself apart: the frontmost one stands.
    w.front(kProgram);
    EXPECT_EQ(w.target.resolveTargetApplication(std::nullopt)->bundleIdentifier, kProgram);
    w.sys.workspace.setFrontmostApplication(std::nullopt, false);
    // With nothing in front there is no target, although a large window is still listed.
    EXPECT_FALSE(w.target.resolveTargetApplication(kProgram).has_value());
}

class PrepareTargetTest : public ::testing::Test {
protected:
    PrepareTargetTest()
    {
        w.sys.workspace.setRunningApplications({ app(kProgram, 100), app(kSafari, 200), app(kTerminal, 300) });
    }
    // Records the label, the simulated time in milliseconds and the front application, all read
    // when the block runs and not when it is handed over.
    void run(const QString &label)
    {
        w.target.prepareTargetAppIfTobrinActive([this, label] {
            const auto front = w.sys.workspace.frontmostApplication();
            ran.append(QStringLiteral("%1 @%2 in %3")
                           .arg(label)
                           .arg(qRound(w.now() * 1000))
                           .arg(front ? front->bundleIdentifier : u"none"_s));
        });
    }
    DispatchWorld w;
    QStringList ran;
};

TEST_F(PrepareTargetTest, AnotherApplicationInFrontRunsTheBlockBeforeReturning)
{
    w.front(kTerminal);
    run(u"block"_s);
    // The clock has not been moved since the call, so `@0` shows that the block ran synchronously.
    EXPECT_EQ(ran, QStringList { u"block @0 in com.apple.Terminal"_s });
    EXPECT_TRUE(w.sys.trace.ofKind(u"activate"_s).isEmpty());
}

TEST_F(PrepareTargetTest, ProgramInFrontActivatesTheTargetAndRunsTheBlock80msLater)
{
    w.front(kProgram);
    // Terminal is last in the running list, so only this window can make it the target instead of
    // Safari.
    w.sys.windows.setWindows({ window(300, 151, 151) });
    run(u"block"_s);
    // Activation happens within the call itself; only the block waits for the clock.
    EXPECT_EQ(w.effects(), QStringList { u"activate com.apple.Terminal"_s });
    w.at(0.079);
    EXPECT_TRUE(ran.isEmpty());
    w.at(0.08);
    EXPECT_EQ(ran, QStringList { u"block @80 in com.apple.Terminal"_s });
}

TEST_F(PrepareTargetTest, NoOtherApplicationDropsTheBlockSilently)
{
    // With no other application left the rule answers with the program itself, which here means
    // neither an activation nor a block.
    w.sys.workspace.setRunningApplications({ app(kProgram, 100) });
    w.front(kProgram);
    run(u"block"_s);
    w.at(1);
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_TRUE(w.sys.trace.entries().isEmpty());
}

TEST_F(PrepareTargetTest, NoFrontmostApplicationCountsAsTheProgramOnlyWhenItHasNoIdentifier)
{
    w.sys.workspace.setFrontmostApplication(std::nullopt, false);
    run(u"named"_s);
    EXPECT_EQ(ran, QStringList { u"named @0 in none"_s });
    // Both identifiers are now absent and match, so the program counts as being in front. No
    // target can be found, the block is dropped and the count stays at 1.
    w.sys.processInfo.setBundleIdentifier(std::nullopt);
    run(u"unnamed"_s);
    w.at(1);
    EXPECT_EQ(ran.size(), 1);
}

TEST_F(PrepareTargetTest, BlocksRunAfterTheDelayWhateverIsInFrontThenAndInCallOrder)
{
    w.front(kProgram);
    w.sys.windows.setWindows({ window(200, 800, 600) });
    run(u"first"_s);
    w.at(0.03);
    w.front(kProgram); // the program came forward again
    // The second call starts its own 80 ms at 30 ms, hence 110, and activates the target again
    // because the program is back in front.
    run(u"second"_s);
    w.at(0.05);
    // Terminal is the target of neither call, yet both blocks run in it: the front application is
    // not checked again after the delay.
    w.front(kTerminal);
    w.at(1);
    EXPECT_EQ(ran, (QStringList { u"first @80 in com.apple.Terminal"_s, u"second @110 in com.apple.Terminal"_s }));
    EXPECT_EQ(w.sys.trace.ofKind(u"activate"_s).size(), 2);
}

} // namespace
