/*
 * Runs ActionUsageTracker against a simulated system whose clock, settings, console and data
 * folder the tests control, and checks what it holds in memory, what it writes to its JSON file
 * and what it reports. Building the tracker loads the file, so a test that needs a certain file or
 * setting puts it in place first and then calls build(). Where nothing usable is loaded, six seed
 * records stand in, and many of the expected numbers below come from them. Times in the file are
 * seconds since the start of 2001, while the tracker hands them out as QDateTime.
 */
#include "Tobrin/model/ActionUsageTracker.h"

#include "Tobrin/platform/sim/SimSystem.h"
#include "common/OrdinaryUser.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;

namespace {

// Written and read by the tests directly, so it must match the name the tracker uses; with another
// name each prepared file would look like a first start.
const QString kUsageFile = u"action_usage.json"_s;
// The fixed start of the message for a file whose content cannot be used; the reason follows it,
// so lines are compared by this prefix.
const QString kFailedToLoad = u"[Tobrin] Failed to load action usage records: "_s;

// The simulated clock starts at 2026-01-01 09:00 UTC, this many seconds after the start of 2001.
constexpr double kStartSince2001 = 788950800.0;

// The first five of the six seeds in rank order. The sixth, lockScreen, has the lowest rank and is
// cut off by a limit of 5.
const QList<KeyAction> kSeedOrder { KeyAction::screenCapture, KeyAction::toggleMicMute, KeyAction::keyboardShortcut,
    KeyAction::snapWindowLeft, KeyAction::textSnippet };

// The tracker is built from parts of sys, so sys is declared first: members are destroyed in
// reverse order, and the tracker goes while the folder, console and clock still exist.
struct Tracker {
    sim::SimSystem sys;
    std::unique_ptr<ActionUsageTracker> tracker;

    // Kept apart from construction so that a test can write a usage file or a setting before the
    // tracker loads them.
    ActionUsageTracker &build()
    {
        tracker = std::make_unique<ActionUsageTracker>(sys.settings, sys.dataFolder, sys.console, sys.clock);
        return *tracker;
    }
    // ASSERT_TRUE returns from this helper only, so a failed write is recorded as a failure but
    // the calling test still runs on.
    void writeUsage(const QByteArray &bytes) { ASSERT_TRUE(sys.dataFolder.writeAtomically(kUsageFile, bytes)); }
    // A file that is missing or does not parse gives an empty object, so a later check of its size
    // or of a key fails instead of crashing.
    QJsonObject usageFile() const
    {
        return QJsonDocument::fromJson(sys.dataFolder.bytesOf(kUsageFile).value_or(QByteArray())).object();
    }
    // Looks for the load failure among all console lines, because other messages, such as the one
    // for a single dropped record, may be printed without it.
    bool printedLoadFailure() const
    {
        for (const QString &line : sys.console.lines()) {
            if (line.startsWith(kFailedToLoad))
                return true;
        }
        return false;
    }
};

// Builds a usage file from name, count and seconds since 2001. Names are not checked, so unknown
// ones can be given; counts outside qint64 cannot, and tests that need them write the JSON text by
// hand.
QByteArray records(std::initializer_list<std::tuple<const char *, qint64, double>> rows)
{
    QJsonObject top;
    for (const auto &[name, count, last] : rows)
        top.insert(QString::fromLatin1(name), QJsonObject { { u"useCount"_s, count }, { u"lastUsed"_s, last } });
    return QJsonDocument(top).toJson();
}

} // namespace

// A missing file is an ordinary first start: nothing is printed, and the seeds are saved at once
// without waiting for a use. Both filters give the same order because the seeds with higher counts
// also have the later times.
TEST(ActionUsageTracker, FirstStartSeedsAndWritesTheFile)
{
    Tracker t;
    ActionUsageTracker &usage = t.build();
    EXPECT_TRUE(t.sys.console.lines().isEmpty());
    EXPECT_EQ(usage.usageRecords().size(), 6u);
    EXPECT_EQ(usage.useCount(KeyAction::lockScreen), 5);
    // 86400 seconds is one day before the simulated start, so seed times are relative to the clock
    // and not fixed dates.
    EXPECT_EQ(usage.lastUsed(KeyAction::lockScreen), t.sys.clock.wallTime().addSecs(-86400));
    EXPECT_EQ(usage.actions(ActionUsageFilter::frequentlyUsed, 5), kSeedOrder);
    EXPECT_EQ(usage.actions(ActionUsageFilter::recentlyUsed, 5), kSeedOrder);

    const QJsonObject file = t.usageFile();
    EXPECT_EQ(file.size(), 6);
    const QJsonObject capture = file.value(u"screen_capture").toObject();
    EXPECT_EQ(capture.value(u"useCount").toInteger(), 20);
    // This seed was last used 180 seconds before the start: 788950800 - 180 = 788950620.
    EXPECT_DOUBLE_EQ(capture.value(u"lastUsed").toDouble(), kStartSince2001 - 180.0);
}

// A use of screenshotFull is counted under screenCapture, taking the seed's 20 to 21, and a query
// for screenshotArea reads that same record.
TEST(ActionUsageTracker, CountsUsesAndFoldsTheOlderScreenshotActions)
{
    Tracker t;
    ActionUsageTracker &usage = t.build();
    // Attached after build(), so whatever the load and the seeding announce is not in the count
    // checked below.
    QSignalSpy changed(&usage, &ActionUsageTracker::usageRecordsChanged);
    // Half a second in the step shows that the stored time keeps fractions: the file must hold
    // 788950802.5.
    t.sys.scheduler.advanceBy(2.5);
    usage.recordUsage(KeyAction::screenshotFull);
    EXPECT_EQ(usage.useCount(KeyAction::screenCapture), 21);
    EXPECT_EQ(usage.useCount(KeyAction::screenshotArea), 21);
    EXPECT_EQ(usage.lastUsed(KeyAction::screenshotArea), t.sys.clock.wallTime());
    EXPECT_FALSE(usage.usageRecords().contains(KeyAction::screenshotFull));
    EXPECT_EQ(changed.count(), 1);
    const QJsonObject capture = t.usageFile().value(u"screen_capture").toObject();
    EXPECT_EQ(capture.value(u"useCount").toInteger(), 21);
    EXPECT_DOUBLE_EQ(capture.value(u"lastUsed").toDouble(), kStartSince2001 + 2.5);

    // An action without a record has a count of zero but no time at all, so the two queries differ
    // in how they say "unused".
    EXPECT_EQ(usage.useCount(KeyAction::notes), 0);
    EXPECT_EQ(usage.lastUsed(KeyAction::notes), std::nullopt);
}

// One use just now puts the calculator ahead of the seeds by time, while its count of 1 is below
// the lowest seed count of 5.
TEST(ActionUsageTracker, ARecentUseLeadsTheRecentListOnly)
{
    Tracker t;
    ActionUsageTracker &usage = t.build();
    usage.recordUsage(KeyAction::calculator);
    EXPECT_EQ(usage.actions(ActionUsageFilter::recentlyUsed, 5).first(), KeyAction::calculator);
    const QList<KeyAction> frequent = usage.actions(ActionUsageFilter::frequentlyUsed, 10);
    // The six seeds take places 0 to 5, so the calculator comes at index 6; the limit of 10 leaves
    // room for it.
    EXPECT_EQ(frequent.indexOf(KeyAction::calculator), 6);
    EXPECT_FALSE(usage.actions(ActionUsageFilter::frequentlyUsed, 5).contains(KeyAction::calculator));
}

// Frequent lists go by count and then by later time, recent lists by time alone. A list shorter
// than the limit is filled from a fixed fallback order, skipping actions already in it, and may
// still end short: a limit of 9 gives seven entries.
TEST(ActionUsageTracker, ListsRankAndPadAsTheFilterSays)
{
    struct Case {
        const char *name;
        QByteArray file;
        ActionUsageFilter filter;
        int limit;
        QList<KeyAction> expected;
    };
    // Where count and time are both equal, the expected order is screenCapture, toggleMicMute,
    // keyboardShortcut, which is not the alphabetical order of the keys in the file. The last case
    // shows that a stored screenshot_area record is not folded when listed, so screenCapture can
    // still follow it as padding.
    const std::vector<Case> cases {
        { "equal counts: the later use first",
            records({ { "notes", 3, 100.0 }, { "finder", 3, 200.0 }, { "mute", 9, 50.0 } }),
            ActionUsageFilter::frequentlyUsed, 3, { KeyAction::mute, KeyAction::finder, KeyAction::notes } },
        { "recent ignores counts", records({ { "notes", 3, 100.0 }, { "finder", 1, 200.0 }, { "mute", 9, 50.0 } }),
            ActionUsageFilter::recentlyUsed, 3, { KeyAction::finder, KeyAction::notes, KeyAction::mute } },
        { "two records padded from the fallback list",
            records({ { "toggle_mic_mute", 2, 10.0 }, { "notes", 1, 20.0 } }), ActionUsageFilter::frequentlyUsed, 5,
            { KeyAction::toggleMicMute, KeyAction::notes, KeyAction::screenCapture, KeyAction::keyboardShortcut,
                KeyAction::snapWindowLeft } },
        { "the fallback list ends with the calculator",
            records({ { "screen_capture", 1, 1.0 }, { "toggle_mic_mute", 1, 1.0 }, { "keyboard_shortcut", 1, 1.0 } }),
            ActionUsageFilter::frequentlyUsed, 9,
            { KeyAction::screenCapture, KeyAction::toggleMicMute, KeyAction::keyboardShortcut,
                KeyAction::snapWindowLeft, KeyAction::textSnippet, KeyAction::lockScreen, KeyAction::calculator } },
        { "limit 0", records({ { "notes", 1, 1.0 } }), ActionUsageFilter::recentlyUsed, 0, {} },
        { "more records than the limit add no fallback",
            records({ { "notes", 4, 1.0 }, { "finder", 3, 1.0 }, { "mute", 2, 1.0 } }),
            ActionUsageFilter::frequentlyUsed, 2, { KeyAction::notes, KeyAction::finder } },
        { "an older screenshot record is listed as it is", records({ { "screenshot_area", 4, 1.0 } }),
            ActionUsageFilter::frequentlyUsed, 2, { KeyAction::screenshotArea, KeyAction::screenCapture } },
    };
    // Each case gets its own simulated system, so no file or console line carries over from the
    // one before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Tracker t;
        t.writeUsage(c.file);
        EXPECT_EQ(t.build().actions(c.filter, c.limit), c.expected);
        EXPECT_TRUE(t.sys.console.lines().isEmpty());
    }
}

// One damaged record condemns the whole file, even when its name is no action, as "teleport" with
// a Boolean count shows. A well-formed file that yields no record also leads to the seeds, but
// counts as empty and not as damaged: no message and no kept copy.
TEST(ActionUsageTracker, AnUnreadableFileStartsOverFromTheSeeds)
{
    struct Case {
        const char *name;
        QByteArray file;
        bool message;
    };
    const std::vector<Case> cases {
        { "not JSON", "{\"notes\": {", true },
        { "top level an array", "[]", true },
        { "a date string", "{\"notes\": {\"useCount\": 2, \"lastUsed\": \"2024-01-01T00:00:00Z\"}}", true },
        { "missing count", "{\"notes\": {\"lastUsed\": 5}}", true },
        { "a fractional count", "{\"notes\": {\"useCount\": 1.5, \"lastUsed\": 5}}", true },
        { "a record that is no object", "{\"notes\": 3}", true },
        { "a broken record under a name that is no action",
            "{\"notes\": {\"useCount\": 1, \"lastUsed\": 1}, "
            "\"teleport\": {\"useCount\": true, \"lastUsed\": 1}}",
            true },
        { "no name is an action", "{\"teleport\": {\"useCount\": 4, \"lastUsed\": 1}}", false },
        { "an empty object", "{}", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Tracker t;
        t.writeUsage(c.file);
        ActionUsageTracker &usage = t.build();
        EXPECT_EQ(t.printedLoadFailure(), c.message);
        EXPECT_EQ(usage.usageRecords().size(), 6u);
        EXPECT_EQ(usage.useCount(KeyAction::notes), 0);
        // Overwritten with the seeds at once, a file that could not be read kept beside it first.
        EXPECT_EQ(t.usageFile().size(), 6);
        EXPECT_TRUE(t.usageFile().contains(u"lock_screen"));
        // The pattern needs a hyphen after "action_usage.", so it finds the copy set aside but not
        // action_usage.json itself.
        const QStringList kept = QDir(t.sys.dataFolder.path()).entryList({ u"action_usage.*-*.json"_s }, QDir::Files);
        // An ASSERT, because kept.first() below must not be called on an empty list.
        ASSERT_EQ(kept.size(), c.message ? 1 : 0);
        if (c.message) {
            // The copy must hold the very bytes that could not be used, so that nothing in them is
            // lost when the seeds are written.
            EXPECT_EQ(t.sys.dataFolder.bytesOf(kept.first()), c.file);
            ASSERT_EQ(usage.reportedProblems().size(), 1);
            EXPECT_TRUE(usage.reportedProblems().first().endsWith(
                u"they start over and the file as it was is kept as "_s + t.sys.dataFolder.filePath(kept.first())))
                << usage.reportedProblems().first().toStdString();
        }
    }
}

// A file that cannot be read for its mode is said (by its name on the status line, with its path and why in the
// log), left as it is and never saved over, however often a use is counted; the saves wait, said once.
TEST(ActionUsageTracker, AFileThatCannotBeReadIsNeverSavedOver)
{
    // Mode bits do not stop the superuser from reading, so with those rights chmod 0 would not
    // make the file unreadable and the test would check nothing.
    test::asOrdinaryUser([] {
        Tracker t;
        t.writeUsage(records({ { "notes", 4, 1000.25 } }));
        const QString path = t.sys.dataFolder.filePath(kUsageFile);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
        ActionUsageTracker &usage = t.build();
        // The problem was already reported while the tracker was being built, so this spy sees
        // only repeats, and there must be none.
        QSignalSpy problems(&usage, &ActionUsageTracker::problemReported);
        EXPECT_EQ(usage.reportedProblems(),
            QStringList { u"action_usage.json could not be read; changes wait until it can be"_s });
        EXPECT_EQ(usage.reportedNotices().value(0).logged,
            u"%1 could not be read (Permission denied); the action usage records start from the defaults, and the "
            u"uses counted meanwhile are added to the file's once it can be read"_s.arg(path));
        // Flushing after each use lets every waiting save have its turn, so three chances to
        // overwrite the file or repeat the message are tried.
        for (int i = 0; i < 3; ++i) {
            usage.recordUsage(KeyAction::notes);
            t.sys.dataFolder.flushWrites();
        }
        // Notes is not among the seeds, so it counts from 0 to 3; the 4 in the unreadable file is
        // not known here.
        EXPECT_EQ(usage.useCount(KeyAction::notes), 3);
        EXPECT_EQ(problems.count(), 0) << "the seeds' save already said it";
        // Readable again so that the test itself can compare the content. It is compared as parsed
        // JSON, which leaves layout out of it.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        EXPECT_EQ(QJsonDocument::fromJson(t.sys.dataFolder.bytesOf(kUsageFile).value_or(QByteArray())),
            QJsonDocument::fromJson(records({ { "notes", 4, 1000.25 } })));
    });
}

// A usage file that is a FIFO is never waited on: it is said (its path in the log), the counts start from the
// seeds in memory, and it is left as it is.
TEST(ActionUsageTracker, AFifoAsTheFileIsSaidAndLeftAsItIs)
{
    Tracker t;
    // mkfifo needs the folder to be there, and this test writes no usage file that would have
    // created it.
    ASSERT_TRUE(t.sys.dataFolder.ensureExists());
    const QString path = t.sys.dataFolder.filePath(kUsageFile);
    // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here, so
    // a plain open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    ActionUsageTracker &tracker = t.build();
    EXPECT_EQ(tracker.reportedProblems(),
        QStringList { u"action_usage.json could not be read; changes wait until it can be"_s });
    EXPECT_EQ(tracker.reportedNotices().value(0).logged,
        u"%1 could not be read (it is a FIFO, not a regular file); the action usage records start from the "
        u"defaults, and the uses counted meanwhile are added to the file's once it can be read"_s.arg(path));
    EXPECT_EQ(tracker.useCount(KeyAction::screenCapture), 20); // a seed
    tracker.recordUsage(KeyAction::notes);
    // Gives a pending save the chance to run before the file is examined; without it the check
    // below could pass too early.
    t.sys.dataFolder.flushWrites();
    EXPECT_EQ(tracker.useCount(KeyAction::notes), 1);
    // The struct keyword is needed because the function stat hides the type of the same name.
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    // A save that replaced the file would have left a regular file under this name.
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// One known record is enough to keep the seeds out, so the size is 1 and not 6. Loading alone does
// not rewrite the file; the next counted use saves what is in memory, and the unknown name goes
// with that.
TEST(ActionUsageTracker, RecordsUnderOtherNamesAreDroppedButStayInTheFileUntilTheNextSave)
{
    Tracker t;
    t.writeUsage(records({ { "notes", 4, 1000.25 }, { "teleport", 1, 1.0 } }));
    ActionUsageTracker &usage = t.build();
    EXPECT_EQ(usage.usageRecords().size(), 1u);
    EXPECT_EQ(usage.useCount(KeyAction::notes), 4);
    // 1000.25 seconds are 16 minutes, 40 seconds and 250 milliseconds.
    EXPECT_EQ(usage.lastUsed(KeyAction::notes), QDateTime(QDate(2001, 1, 1), QTime(0, 16, 40, 250), Qt::UTC));
    EXPECT_TRUE(t.usageFile().contains(u"teleport"));
    usage.recordUsage(KeyAction::notes);
    EXPECT_FALSE(t.usageFile().contains(u"teleport"));
    EXPECT_EQ(t.usageFile().value(u"notes").toObject().value(u"useCount").toInteger(), 5);
}

// Numbers of the right type are read as they were written; one that the program cannot hold drops its own record,
// never the file, and the others are written back unchanged.
TEST(ActionUsageTracker, NumbersOutOfRangeDropOnlyTheirOwnRecord)
{
    // Counts must fit a signed 64-bit integer. The kept extreme times are 2^53 milliseconds either
    // side of 2001, whereas 1e17 seconds would be 1e20 milliseconds, beyond 64 bits.
    const struct {
        const char *name;
        const char *useCount;
        const char *lastUsed;
        bool kept;
    } cases[] = {
        { "the largest count", "9223372036854775807", "5", true },
        { "the smallest count", "-9223372036854775808", "5", true },
        { "a count above 9e18", "9100000000000000000", "5", true },
        { "a count beyond 64 bits", "9223372036854775808", "5", false },
        { "a count of 1e300", "1e300", "5", false },
        { "a time in a far future", "1", "9007199254740.992", true },
        { "a time in a far past", "1", "-9007199254740.992", true },
        { "a time with milliseconds", "1", "787654321.125", true },
        { "a time of 1e17", "1", "1e17", false },
        { "a time of 1e300", "1", "1e300", false },
        { "a time of -1e300", "1", "-1e300", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Tracker t;
        // Written as text so that the numbers reach the parser digit for digit; records() could
        // not express a count beyond 64 bits.
        t.writeUsage(QByteArray("{\"notes\": {\"useCount\": ") + c.useCount + ", \"lastUsed\": " + c.lastUsed
            + "}, \"finder\": {\"useCount\": 3, \"lastUsed\": 700000000.5}}");
        ActionUsageTracker &usage = t.build();
        EXPECT_FALSE(t.printedLoadFailure());
        // A dropped record prints one line of its own, which is not the message for a failed load.
        EXPECT_EQ(t.sys.console.lines().size(), c.kept ? 0 : 1);
        EXPECT_EQ(usage.useCount(KeyAction::finder), 3);
        // Tested through the time, because a missing record would give a count of 0 and not an
        // absent value.
        EXPECT_EQ(usage.lastUsed(KeyAction::notes).has_value(), c.kept);

        // Counting finder forces a save of the whole set, with the notes record passing through
        // untouched.
        usage.recordUsage(KeyAction::finder);
        const QJsonObject file = t.usageFile();
        EXPECT_EQ(file.value(u"finder").toObject().value(u"useCount").toInteger(), 4);
        EXPECT_EQ(file.contains(u"notes"), c.kept);
        if (c.kept) {
            const QJsonObject written = file.value(u"notes").toObject();
            // The same number texts are parsed here by Qt directly, so both sides carry the same
            // rounding and can be compared exactly.
            const QJsonObject stored
                = QJsonDocument::fromJson(QByteArray("{\"c\": ") + c.useCount + ", \"t\": " + c.lastUsed + "}")
                      .object();
            EXPECT_EQ(written.value(u"useCount").toInteger(), stored.value(u"c").toInteger());
            EXPECT_EQ(written.value(u"lastUsed").toDouble(), stored.value(u"t").toDouble());
        }
    }
}

// At the top of the range the count stays put, since adding one would overflow a signed integer;
// the time of use still moves on.
TEST(ActionUsageTracker, TheLargestCountStaysTheLargest)
{
    Tracker t;
    t.writeUsage("{\"notes\": {\"useCount\": 9223372036854775807, \"lastUsed\": 5}}");
    ActionUsageTracker &usage = t.build();
    usage.recordUsage(KeyAction::notes);
    EXPECT_EQ(usage.useCount(KeyAction::notes), std::numeric_limits<qint64>::max());
    EXPECT_EQ(usage.lastUsed(KeyAction::notes), t.sys.clock.wallTime());
}

TEST(ActionUsageTracker, AFailedSaveKeepsTheCountsInMemory)
{
    Tracker t;
    ActionUsageTracker &usage = t.build();
    // Switched on after build(), so the seeds are already on disk and just the save of this use
    // fails.
    t.sys.dataFolder.setWritesFail(true);
    usage.recordUsage(KeyAction::notes);
    EXPECT_EQ(t.sys.console.lines(),
        QStringList { u"[Tobrin] Failed to save action usage records: No space left on device"_s });
    EXPECT_EQ(usage.useCount(KeyAction::notes), 1);
    t.sys.dataFolder.setWritesFail(false);
    usage.recordUsage(KeyAction::notes);
    // Each save writes the full counts from memory, so the use whose save failed is included: 2,
    // not 1.
    EXPECT_EQ(t.usageFile().value(u"notes").toObject().value(u"useCount").toInteger(), 2);
}

// Anything but the exact text "Recent", including another case, a number or no value, means
// frequentlyUsed.
TEST(ActionUsageTracker, TheFilterReadsOnlyTheExactRecentText)
{
    const std::vector<std::pair<QVariant, ActionUsageFilter>> cases {
        { QVariant(), ActionUsageFilter::frequentlyUsed },
        { u"Recent"_s, ActionUsageFilter::recentlyUsed },
        { u"recent"_s, ActionUsageFilter::frequentlyUsed },
        { u"Frequent"_s, ActionUsageFilter::frequentlyUsed },
        { 7, ActionUsageFilter::frequentlyUsed },
    };
    for (const auto &[stored, expected] : cases) {
        SCOPED_TRACE(stored.toString().toStdString());
        Tracker t;
        if (stored.isValid())
            t.sys.settings.setValue(u"com.tobrin.actionUsageFilter"_s, stored);
        EXPECT_EQ(t.build().currentFilter(), expected);
        // Reading must not write a corrected or default value back, so an unset key stays unset.
        EXPECT_EQ(t.sys.settings.value(u"com.tobrin.actionUsageFilter"_s), stored);
    }
}

// The first call sets the value that is already in effect, yet it is stored and announced like a
// change, hence two signals.
TEST(ActionUsageTracker, EveryFilterWriteIsStoredAndAnnounced)
{
    Tracker t;
    ActionUsageTracker &usage = t.build();
    QSignalSpy changed(&usage, &ActionUsageTracker::currentFilterChanged);
    usage.setCurrentFilter(ActionUsageFilter::frequentlyUsed);
    EXPECT_EQ(t.sys.settings.value(u"com.tobrin.actionUsageFilter"_s), QVariant(u"Frequent"_s));
    usage.setCurrentFilter(ActionUsageFilter::recentlyUsed);
    EXPECT_EQ(t.sys.settings.value(u"com.tobrin.actionUsageFilter"_s), QVariant(u"Recent"_s));
    EXPECT_EQ(changed.count(), 2);
}

// The raw values double as the stored setting texts and are matched by exact case.
TEST(ActionUsageTracker, FilterTexts)
{
    EXPECT_EQ(allCases<ActionUsageFilter>().size(), 2u);
    EXPECT_EQ(headerTitle(ActionUsageFilter::frequentlyUsed), u"FREQUENTLY USED"_s);
    EXPECT_EQ(headerTitle(ActionUsageFilter::recentlyUsed), u"RECENTLY USED"_s);
    EXPECT_EQ(fromRaw<ActionUsageFilter>(u"Recent"), ActionUsageFilter::recentlyUsed);
    EXPECT_EQ(fromRaw<ActionUsageFilter>(u"Frequent"), ActionUsageFilter::frequentlyUsed);
    EXPECT_EQ(fromRaw<ActionUsageFilter>(u"frequent"), std::nullopt);
}

// The action recorded first is not a seed, so its disappearance from memory and file shows that
// the records are replaced, not merged.
TEST(ActionUsageTracker, ResetReplacesEverythingByTheSeeds)
{
    Tracker t;
    ActionUsageTracker &usage = t.build();
    usage.recordUsage(KeyAction::notes);
    usage.resetToDefaults();
    EXPECT_EQ(usage.useCount(KeyAction::notes), 0);
    EXPECT_EQ(usage.usageRecords().size(), 6u);
    EXPECT_FALSE(t.usageFile().contains(u"notes"));
}
