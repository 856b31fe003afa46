#include "Tobrin/engine/FnKeyModeHelper.h"

#include "Tobrin/platform/sim/SimSystem.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using tobrin::FnKeyModeHelper;
using tobrin::ProcessResult;

namespace {

const QString kDefaults = u"/usr/bin/defaults"_s;
const QString kRestored = u"[Tobrin] Successfully restored macOS keyboard to 100% Apple factory defaults."_s;
const QString kDedicated = u"[Tobrin] Set fnState to dedicated function keys."_s;

class FnKeyModeHelperTest : public ::testing::Test {
protected:
    std::unique_ptr<FnKeyModeHelper> make()
    {
        return std::make_unique<FnKeyModeHelper>(sys.processes, sys.fnKeyPreference, sys.console);
    }
    // What the helper did, in order: its tool runs, the preference's reads, writes and notifications, its output.
    QStringList story() const
    {
        QStringList out;
        for (const auto &e : sys.trace.entries()) {
            if (e.kind == u"process")
                out.append(u"tool "_s + e.fields[u"mode"_s].toString() + u' '
                    + e.fields[u"args"_s].toVariant().toStringList().join(u' '));
            else if (e.kind == u"fnMode")
                out.append(e.fields[u"op"_s].toString() + u' ' + e.fields[u"via"_s].toString() + u' '
                    + e.fields[u"value"_s].toVariant().toString());
            else if (e.kind == u"stdout")
                out.append(e.fields[u"text"_s].toString());
        }
        return out;
    }

    tobrin::sim::SimSystem sys;
};

} // namespace

TEST_F(FnKeyModeHelperTest, ToolOutputIsParsedAsTheSetting)
{
    const struct {
        QByteArray output;
        bool expected;
    } cases[] = {
        { "1", true },
        { "1\n", true },
        { " 1\r\n", true },
        { "0\n", false },
        { "0", false },
        { "TRUE", true },
        { "true\n", true },
        { "\tTrue \n", true },
        { "", false },
        { "\n", false },
        { "yes\n", false },
        { "2\n", false },
        { "1 1\n", false },
        { "truex", false },
        { "\xff\x31", false },
    };
    auto helper = make();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        sys.processes.scriptResult(kDefaults, ProcessResult::exited(0, c.output));
        EXPECT_EQ(helper->readCurrentState(), c.expected);
    }
    for (const auto &call : sys.processes.calls()) {
        EXPECT_EQ(call.arguments, (QStringList { u"read"_s, u"-g"_s, u"com.apple.keyboard.fnState"_s }));
        EXPECT_FALSE(call.detached);
    }
}

TEST_F(FnKeyModeHelperTest, CreationReadsTheSystemSettingOnce)
{
    for (const std::optional<bool> value :
        { std::optional<bool>(true), std::optional<bool>(false), std::optional<bool>() }) {
        SCOPED_TRACE(value ? (*value ? "dedicated" : "standard") : "never set");
        sys.fnKeyPreference.setValue(value);
        const auto before = sys.processes.calls().size();
        EXPECT_EQ(make()->isDedicatedKeyMode(), value.value_or(false));
        EXPECT_EQ(sys.processes.calls().size(), before + 1);
    }
    EXPECT_TRUE(sys.console.lines().isEmpty());
}

TEST_F(FnKeyModeHelperTest, ToolThatCannotStartReadsAsStandardAndSaysWhy)
{
    sys.processes.setMissing(kDefaults, true);
    EXPECT_FALSE(make()->isDedicatedKeyMode());
    EXPECT_EQ(sys.console.lines(),
        QStringList { u"[Tobrin] Failed to read fnState: No such file or directory: /usr/bin/defaults"_s });
}

TEST_F(FnKeyModeHelperTest, RestoreWritesThroughToolThenPreferencesThenNotifiesAndPrints)
{
    sys.fnKeyPreference.setValue(true);
    auto helper = make();
    ASSERT_TRUE(helper->isDedicatedKeyMode());
    QSignalSpy changed(helper.get(), &FnKeyModeHelper::isDedicatedKeyModeChanged);
    sys.trace.clear();

    helper->restoreAppleDefaults();
    EXPECT_FALSE(helper->isDedicatedKeyMode());
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(story(),
        (QStringList { u"tool waited write -g com.apple.keyboard.fnState -bool false"_s, u"write defaults false"_s,
            u"write preferences false"_s, u"notify  "_s, kRestored }));
    EXPECT_EQ(sys.fnKeyPreference.value(), std::optional<bool>(false));
    // The tool runs on the caller's thread and is waited for.
    EXPECT_FALSE(sys.processes.calls().constLast().offMainThread);

    // Already standard: written, posted and printed all the same, and announced again.
    sys.trace.clear();
    helper->setDedicatedKeyMode(false);
    EXPECT_EQ(story().size(), 5);
    EXPECT_EQ(sys.fnKeyPreference.notificationCount(), 2);
    EXPECT_EQ(changed.size(), 2);
}

TEST_F(FnKeyModeHelperTest, RestoreGoesOnWhenTheToolCannotStart)
{
    sys.fnKeyPreference.setValue(true);
    auto helper = make();
    sys.processes.setMissing(kDefaults, true);
    sys.trace.clear();
    helper->restoreAppleDefaults();
    EXPECT_EQ(story(),
        (QStringList { u"tool waited write -g com.apple.keyboard.fnState -bool false"_s, u"write preferences false"_s,
            u"notify  "_s, kRestored }));
    EXPECT_EQ(sys.fnKeyPreference.value(), std::optional<bool>(false));
}

TEST_F(FnKeyModeHelperTest, DedicatedModeIsWrittenLikeTheRestore)
{
    auto helper = make();
    sys.trace.clear();
    helper->setDedicatedKeyMode(true);
    EXPECT_TRUE(helper->isDedicatedKeyMode());
    EXPECT_EQ(story(),
        (QStringList { u"tool waited write -g com.apple.keyboard.fnState -bool true"_s, u"write defaults true"_s,
            u"write preferences true"_s, u"notify  "_s, kDedicated }));
}

TEST_F(FnKeyModeHelperTest, DedicatedModeStopsWhenTheToolCannotStart)
{
    auto helper = make();
    sys.processes.setMissing(kDefaults, true);
    sys.trace.clear();
    helper->setDedicatedKeyMode(true);
    EXPECT_TRUE(helper->isDedicatedKeyMode());
    EXPECT_EQ(story(),
        (QStringList { u"tool waited write -g com.apple.keyboard.fnState -bool true"_s,
            u"[Tobrin] Failed to write fnState: No such file or directory: /usr/bin/defaults"_s }));
    EXPECT_EQ(sys.fnKeyPreference.notificationCount(), 0);
}

// Where the preference cannot be written the helper does not claim it was.
TEST_F(FnKeyModeHelperTest, UnwrittenPreferenceIsNotReportedAsSuccess)
{
    sys.fnKeyPreference.setWritable(false);
    auto helper = make();
    helper->restoreAppleDefaults();
    helper->setDedicatedKeyMode(true);
    const QString failed = u"[Tobrin] Failed to write fnState: the global preference could not be written"_s;
    EXPECT_EQ(sys.console.lines(), (QStringList { failed, failed }));
    // Other programs are still told: the tool may have written it.
    EXPECT_EQ(sys.fnKeyPreference.notificationCount(), 2);
}

// Where there is no such preference nothing is run and start and stop say nothing; only choosing the dedicated
// mode says it is left alone.
TEST_F(FnKeyModeHelperTest, MissingPreferenceIsNeitherAskedNorReported)
{
    sys.fnKeyPreference.setExists(false);
    sys.fnKeyPreference.setValue(true);
    auto helper = make();
    EXPECT_FALSE(helper->isDedicatedKeyMode());
    helper->restoreAppleDefaults();
    EXPECT_EQ(story(), QStringList());
    helper->setDedicatedKeyMode(true);
    EXPECT_TRUE(helper->isDedicatedKeyMode());
    EXPECT_EQ(
        story(), QStringList { u"[Tobrin] This system has no global function-key preference; it is left alone."_s });
    EXPECT_EQ(sys.fnKeyPreference.notificationCount(), 0);
}
