/*
 * Checks how the helper asks for the accessibility permission and opens its settings page, against
 * a simulated system. Asking for the trust state leaves no trace, a request goes to the system,
 * which decides whether a prompt appears, and the settings are opened by a script queued on the
 * scheduler. That script runs when the test calls runDue, so what happens at once and what happens
 * later can be told apart.
 */
#include "Tobrin/engine/AccessibilityHelper.h"

#include "Tobrin/platform/sim/SimSystem.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tobrin::AccessibilityHelper;

namespace {

class AccessibilityHelperTest : public ::testing::Test {
protected:
    // Must stay above the helper, which is built from its parts.
    tobrin::sim::SimSystem sys;
    AccessibilityHelper helper { sys.accessibility, sys.scripts, sys.scheduler };
};

} // namespace

TEST_F(AccessibilityHelperTest, TrustTestNeverPrompts)
{
    for (const bool trusted : { true, false }) {
        SCOPED_TRACE(trusted);
        // Trust changes after the helper was built, and the answer must follow.
        sys.accessibility.setTrusted(trusted);
        EXPECT_EQ(helper.isProcessTrusted(), trusted);
    }
    EXPECT_EQ(sys.accessibility.promptRequests(), 0);
}

TEST_F(AccessibilityHelperTest, RequestAsksWithThePromptWhichShowsOnlyWhenNotTrusted)
{
    // The simulated process starts out trusted, so this request is counted but shows nothing.
    helper.requestPermission();
    EXPECT_EQ(sys.accessibility.promptRequests(), 1);
    EXPECT_EQ(sys.accessibility.promptsShown(), 0);

    sys.accessibility.setTrusted(false);
    helper.requestPermission();
    EXPECT_EQ(sys.accessibility.promptRequests(), 2);
    EXPECT_EQ(sys.accessibility.promptsShown(), 1);
    EXPECT_EQ(sys.trace.ofKind(u"accessibilityPrompt"_s).size(), 1);
}

TEST_F(AccessibilityHelperTest, OpeningSettingsPromptsAtOnceAndReopensSettingsFromAWorker)
{
    sys.accessibility.setTrusted(false);
    helper.openAccessibilitySettings();
    EXPECT_EQ(sys.accessibility.promptsShown(), 1);
    EXPECT_TRUE(sys.scripts.runs().isEmpty());

    sys.scheduler.runDue();
    ASSERT_EQ(sys.scripts.runs().size(), 1);
    // The script pauses for 0.2 s, which would block the main thread.
    EXPECT_TRUE(sys.scripts.runs()[0].offMainThread);
    const QString script = sys.scripts.runs()[0].source;
    EXPECT_EQ(script.split(u'\n'),
        (QStringList { u"tell application \"System Settings\" to quit"_s, u"delay 0.2"_s,
            u"do shell script \"open "
            u"x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility\""_s }));
    EXPECT_FALSE(script.endsWith(u'\n'));
}

TEST_F(AccessibilityHelperTest, TrustedProcessStillGetsTheSettingsAndEachCallRunsItsOwnScript)
{
    helper.openAccessibilitySettings();
    helper.openAccessibilitySettings();
    sys.scheduler.runDue();
    EXPECT_EQ(sys.accessibility.promptsShown(), 0);
    EXPECT_EQ(sys.scripts.runs().size(), 2);
}

TEST_F(AccessibilityHelperTest, ScriptFailureReachesNobody)
{
    sys.scripts.setScriptsFail(true);
    helper.openAccessibilitySettings();
    sys.scheduler.runDue();
    // One run means that a failed script is not tried again.
    EXPECT_EQ(sys.scripts.runs().size(), 1);
    EXPECT_TRUE(sys.console.lines().isEmpty());
}
