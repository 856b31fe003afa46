/*
 * Checks how a process is recognised as a test run from its name, arguments and bundle path, or
 * from a switch set by hand. The facts come from a simulated process, so the real test binary
 * running this code does not affect the answers. One sign is enough for a yes, and each source is
 * matched in its own way.
 */
#include "Tobrin/engine/TestEnvironment.h"

#include "Tobrin/platform/sim/SimProcessInfo.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tobrin::TestEnvironment;
using tobrin::sim::SimProcessInfo;

namespace {

struct ProcessCase {
    const char *why;
    QString processName;
    QStringList arguments;
    QString bundlePath;
    bool expected;
};

const QString kInstalled = u"/Applications/Tobrin.app/Contents/MacOS/Tobrin"_s;
const QString kBundle = u"/Applications/Tobrin.app"_s;

} // namespace

TEST(TestEnvironment, ReadsProcessNameArgumentsAndBundlePath)
{
    // Each row after the first changes one of the three inputs of an installed program. The name
    // is searched for `xctest`, the first argument's file name and the whole of later arguments
    // for `test`, and the bundle path must end in `.xctest`. Matching is case-sensitive:
    // `--gtest_filter=Foo` counts because `gtest` contains `test`, but `--TEST` does not.
    const ProcessCase cases[] = {
        { "an installed program", u"Tobrin"_s, { kInstalled }, kBundle, false },
        { "no arguments at all", u"Tobrin"_s, {}, kBundle, false },
        { "process name names the harness", u"xctest"_s, { kInstalled }, kBundle, true },
        { "harness name inside the process name", u"Tobrin-xctest-runner"_s, { kInstalled }, kBundle, true },
        { "process name test is case-sensitive", u"XCTest"_s, { kInstalled }, kBundle, false },
        { "process name with plain test is not read", u"tobrin_tests"_s, { kInstalled }, kBundle, false },
        { "program file name with test", u"Tobrin"_s, { u"/opt/build/tobrin_engine_tests"_s }, kBundle, true },
        { "program file name given bare", u"Tobrin"_s, { u"tobrin_tests"_s }, kBundle, true },
        { "program file name is case-sensitive", u"Tobrin"_s, { u"/opt/TobrinTest"_s }, kBundle, false },
        { "later argument with test", u"Tobrin"_s, { kInstalled, u"--gtest_filter=Foo"_s }, kBundle, true },
        { "later argument that is a path is read whole", u"Tobrin"_s, { kInstalled, u"/Users/me/tests/a.json"_s },
            kBundle, true },
        { "later argument with xctest", u"Tobrin"_s, { kInstalled, u"-XCTest"_s, u"x.xctest"_s }, kBundle, true },
        { "later argument is case-sensitive", u"Tobrin"_s, { kInstalled, u"--TEST"_s }, kBundle, false },
        { "bundle path ends in .xctest", u"Tobrin"_s, { kInstalled }, u"/tmp/TobrinTests.xctest"_s, true },
        { "bundle path merely contains test", u"Tobrin"_s, { kInstalled }, u"/Users/test/Tobrin.app"_s, false },
        { "bundle path with .xctest not at the end", u"Tobrin"_s, { kInstalled }, u"/tmp/a.xctest/Tobrin.app"_s,
            false },
    };
    for (const ProcessCase &c : cases) {
        SCOPED_TRACE(c.why);
        SimProcessInfo process;
        process.setProcessName(c.processName);
        process.setArguments(c.arguments);
        process.setBundlePath(c.bundlePath);
        EXPECT_EQ(TestEnvironment(process).isRunningInTestEnvironment(), c.expected);
    }
}

// The folders above the program are the user's to name: a program installed under a folder called "test" must
// still work, while the same program built as a test is recognised.
TEST(TestEnvironment, InstallFolderNamedTestDoesNotDisableTheProgram)
{
    // Each path has `test` in a folder name, even `latest`, while the file name is plain `Tobrin`.
    const QString installs[] = {
        u"/home/tester/apps/Tobrin"_s,
        u"/Users/me/test builds/Tobrin.app/Contents/MacOS/Tobrin"_s,
        u"/opt/latest/bin/Tobrin"_s,
    };
    for (const QString &path : installs) {
        SCOPED_TRACE(path.toStdString());
        SimProcessInfo process;
        // The path must be the first argument, where only the file name is read; as a later one it
        // would be searched whole and count as a test.
        process.setArguments({ path });
        process.setBundlePath(path);
        EXPECT_FALSE(TestEnvironment(process).isRunningInTestEnvironment());
    }
}

TEST(TestEnvironment, SwitchAndProcessFactsAreReadAfreshAtEveryRead)
{
    SimProcessInfo process;
    // One object serves the whole test, so changes made to `process` afterwards must show through
    // it without building a new one.
    TestEnvironment environment(process);
    EXPECT_FALSE(environment.suppressSystemPowerCommandsForTesting());
    EXPECT_FALSE(environment.isRunningInTestEnvironment());

    environment.setSuppressSystemPowerCommandsForTesting(true);
    // The switch alone gives a yes, as the process facts have not changed since the no above.
    EXPECT_TRUE(environment.isRunningInTestEnvironment());
    environment.setSuppressSystemPowerCommandsForTesting(false);
    EXPECT_FALSE(environment.isRunningInTestEnvironment());

    process.setArguments({ kInstalled, u"--run-tests"_s });
    EXPECT_TRUE(environment.isRunningInTestEnvironment());
    process.setArguments({ kInstalled });
    // An earlier yes is not remembered: once the argument is gone the answer returns to no.
    EXPECT_FALSE(environment.isRunningInTestEnvironment());
}
