/*
 * Drives the clipboard history on a simulated system: texts are put on the pasteboard as another
 * program would, the clock is moved on, and the listed entries, the stored JSON, the notices, the
 * log lines and the posted keys are checked. The manager comes into being at its first use; it
 * reads its file then and polls every 0.5 s from there on. Tests of recording therefore touch
 * history() before the first copy, and tests of loading store a file before they touch it.
 * Expected lists run from the newest entry to the oldest, with an asterisk before a pinned text.
 */
#include "ClipboardWorld.h"
#include "Tobrin/engine/TextPaste.h"
#include "Tobrin/model/Settings.h"
#include "Tobrin/panels/ClipboardHistoryPresenter.h"
#include "common/KeptCopies.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace clipboard;
using namespace Qt::Literals::StringLiterals;

namespace {

// Gives a test its own world and a small script runner. The runner also takes a world as a
// parameter, so that a table test can play a row in a fresh one, where no entry, file or clock
// time of the row before is left.
class ClipboardHistoryManagerTest : public ::testing::Test {
protected:
    ClipboardWorld w;

    void run(const QStringList &steps) { run(w, steps); }
    // A recording script, each step followed by a poll: "copy TEXT", "concealed TEXT", "image", "pin TEXT".
    static void run(ClipboardWorld &w, const QStringList &steps)
    {
        // Creates the manager before the first step: what is on the pasteboard when it comes into
        // being counts as already seen, so a first copy made earlier would be missing from the
        // list.
        w.history();
        for (const QString &step : steps) {
            const QString verb = step.section(u' ', 0, 0);
            // Everything behind the first blank is the text, further blanks included: "copy  A\n"
            // with two blanks copies " A\n".
            const QString arg = step.section(u' ', 1);
            if (verb == u"copy")
                w.copy(arg);
            else if (verb == u"concealed")
                w.sys.pasteboard.copyFromOtherProgram(arg, true);
            else if (verb == u"image")
                w.sys.pasteboard.copyFromOtherProgram(std::nullopt);
            else if (verb == u"pin")
                w.history().togglePin(w.entry(arg));
            // A pin acts on the list at once and leaves the pasteboard alone. The other steps need
            // their own poll, as the next copy would otherwise replace them unseen.
            if (verb != u"pin")
                w.poll();
        }
    }

    // Builds unpinned entries whose timestamps rise from 100 along the list, so the last one is
    // the latest by time, the reverse of a recorded history. A load that sorted by time would
    // show.
    static QList<ClipboardItem> numbered(int count, const QString &prefix)
    {
        QList<ClipboardItem> items;
        for (int i = 0; i < count; ++i)
            items.append({ QUuid::createUuid(), prefix + QString::number(i), 100.0 + i, false });
        return items;
    }
};

TEST_F(ClipboardHistoryManagerTest, RecordingRules)
{
    struct Case {
        const char *name;
        QStringList steps;
        QStringList expected;
    };
    // The front entry is compared whether it is pinned or not; further down, an equal unpinned
    // entry moves to the front while a pinned one stays. So A, pin, A leaves just *A, but with B
    // copied in between, *A is no longer in front and the second A becomes an entry of its own.
    // For the two spellings of é the expected text is the precomposed one: the entry keeps the
    // spelling of the first copy.
    const Case cases[] = {
        { "a repeat of the newest is one entry", { u"copy A"_s, u"copy A"_s }, { u"A"_s } },
        { "an older text moves to the front", { u"copy A"_s, u"copy B"_s, u"copy A"_s }, { u"A"_s, u"B"_s } },
        { "a pinned text copied again is listed twice", { u"copy A"_s, u"pin A"_s, u"copy B"_s, u"copy A"_s },
            { u"A"_s, u"B"_s, u"*A"_s } },
        { "the newest test also looks at a pinned entry", { u"copy A"_s, u"pin A"_s, u"copy A"_s }, { u"*A"_s } },
        { "blanks around a text are kept and make it another text", { u"copy  A\n"_s, u"copy A"_s },
            { u"A"_s, u" A\n"_s } },
        { "blank text is not recorded", { u"copy  \t\n\u2028\u00a0\u0085"_s }, {} },
        { "content without text is consumed", { u"copy A"_s, u"image"_s, u"copy B"_s }, { u"B"_s, u"A"_s } },
        { "canonically equal texts are one text", { u"copy \u00e9"_s, u"copy e\u0301"_s }, { u"\u00e9"_s } },
        { "case is not folded", { u"copy a"_s, u"copy A"_s }, { u"A"_s, u"a"_s } },
        { "concealed content is never recorded", { u"copy A"_s, u"concealed hunter2"_s }, { u"A"_s } },
        { "the same text copied openly after a concealed copy is recorded",
            { u"concealed hunter2"_s, u"copy hunter2"_s }, { u"hunter2"_s } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardWorld world;
        run(world, c.steps);
        EXPECT_EQ(world.texts(), c.expected);
    }
}

TEST_F(ClipboardHistoryManagerTest, ConcealedContentIsNeitherKeptNorStored)
{
    w.history();
    w.copy(u"public"_s);
    w.at(0.5);
    w.sys.pasteboard.copyFromOtherProgram(u"s3cret-password"_s, true);
    w.at(5);
    EXPECT_EQ(w.texts(), (QStringList { u"public"_s }));
    // The raw bytes are searched, not the listed texts, so the secret would be found under
    // whatever key it was stored. It is plain ASCII, which JSON writes unescaped.
    EXPECT_FALSE(w.stored().contains("s3cret"));
    // Pinning rewrites the stored list; the secret is still nowhere.
    w.history().togglePin(w.entry(u"public"_s));
    EXPECT_FALSE(w.stored().contains("s3cret"));
}

TEST_F(ClipboardHistoryManagerTest, ARepeatKeepsTheFirstTimestamp)
{
    w.history();
    w.copy(u"A"_s);
    w.at(0.5);
    const ClipboardItem first = w.history().items().at(0);
    w.at(10);
    w.copy(u"A"_s);
    w.at(10.5);
    ASSERT_EQ(w.history().items().size(), 1);
    // The whole entry is compared, so the repeat must keep the id as well as the time.
    EXPECT_EQ(w.history().items().at(0), first);
    // The clock stands at 10.5 and the poll at 0.5 recorded the entry, hence 10,000 ms back. Had
    // the repeat renewed the time, the difference would be 0.
    EXPECT_DOUBLE_EQ(first.timestamp, ClipboardItem::timestampFrom(w.sys.clock.wallTime().addMSecs(-10'000)));
}

TEST_F(ClipboardHistoryManagerTest, OnlyTheLastOfSeveralCopiesBetweenPollsIsRecorded)
{
    w.history();
    // Polls fall at 0.5 and 1.0. Both copies are made at 0.6, between the two, so by 1.0 the
    // pasteboard holds B and A is gone.
    w.at(0.6);
    w.copy(u"A"_s);
    w.copy(u"B"_s);
    w.at(1.0);
    EXPECT_EQ(w.texts(), (QStringList { u"B"_s }));
}

TEST_F(ClipboardHistoryManagerTest, NothingIsRecordedBeforeTheHistoryExists)
{
    w.copy(u"before"_s);
    w.at(3);
    EXPECT_FALSE(w.lazy.exists());
    // Nothing waits in the scheduler: polling starts with the manager, so a history that is not in
    // use runs no timer.
    EXPECT_EQ(w.sys.scheduler.pendingCount(), 0u);
    // This copy is on the pasteboard when the next line creates the manager. It counts as seen, so
    // neither the explicit check nor the polls up to 5 s record it.
    w.copy(u"on the pasteboard when the panel opens"_s);
    w.history().checkForNewClips(); // what the panel's first showing does
    w.at(5);
    EXPECT_TRUE(w.texts().isEmpty());
    // From then on it polls every 0.5 s: a copy at 5.1 is seen at 5.5.
    w.at(5.1);
    w.copy(u"after"_s);
    w.at(5.49);
    EXPECT_TRUE(w.texts().isEmpty());
    w.at(5.5);
    EXPECT_EQ(w.texts(), (QStringList { u"after"_s }));
}

TEST_F(ClipboardHistoryManagerTest, TheCapKeepsFortyAndSparesNoPin)
{
    w.history();
    for (int i = 0; i < 40; ++i)
        w.history().addClipManually(QString::number(i));
    w.history().togglePin(w.entry(u"0"_s)); // the oldest, at position 40
    ASSERT_EQ(w.history().items().size(), 40);
    w.copy(u"new"_s);
    w.poll();
    ASSERT_EQ(w.history().items().size(), 40);
    EXPECT_EQ(w.history().items().first().text, u"new"_s);
    // The new text makes 41 entries and the cut goes by position alone: the pinned "0" stood last
    // and is dropped, which leaves "1" at the end.
    EXPECT_EQ(w.history().items().last().text, u"1"_s);
}

TEST_F(ClipboardHistoryManagerTest, AStoredListLongerThanTheCapLoadsWholeAndIsCutAtTheNextCopy)
{
    const QList<ClipboardItem> stored = numbered(45, u"t"_s);
    w.store(ClipboardItem::encodeList(stored));
    // The load neither sorts nor shortens: all 45 entries come back in the order of the file.
    EXPECT_EQ(w.history().items(), stored);
    w.copy(u"new"_s);
    w.at(0.5);
    ASSERT_EQ(w.history().items().size(), 40);
    // The new entry takes one of the forty places, so t0 to t38 stay and the six from t39 to t44
    // go, although these have the latest timestamps of the stored ones. Position decides, not
    // time.
    EXPECT_EQ(w.history().items().mid(1), stored.first(39));
}

TEST_F(ClipboardHistoryManagerTest, PinDeleteAndClear)
{
    run({ u"copy C"_s, u"copy B"_s, u"copy A"_s });
    w.history().togglePin(w.entry(u"B"_s));
    // Pinning leaves B in its place between A and C instead of moving it to the front.
    EXPECT_EQ(w.texts(), (QStringList { u"A"_s, u"*B"_s, u"C"_s }));
    w.history().clearAllClips();
    EXPECT_EQ(w.texts(), (QStringList { u"*B"_s }));

    // Clearing only pins, and deleting an unknown entry, change nothing but still save.
    const QList<ClipboardItem> before = w.history().items();
    for (const auto &operation : std::initializer_list<std::function<void()>> {
             [this] { w.history().clearAllClips(); },
             [this] {
                 // The text is that of an entry in the list, but the id is new. Deletion goes by
                 // id, so B stays.
                 w.history().deleteClip({ QUuid::createUuid(), u"B"_s, 0, true });
             },
         }) {
        // Puts bytes in the file that the manager did not write. Finding the encoded list there
        // afterwards shows that the operation saved, even though the list did not change.
        w.store("stale");
        operation();
        EXPECT_EQ(w.history().items(), before);
        EXPECT_EQ(w.stored(), ClipboardItem::encodeList(before));
    }
    w.history().togglePin(w.entry(u"B"_s));
    w.history().deleteClip(w.entry(u"B"_s));
    EXPECT_TRUE(w.texts().isEmpty());
    // An emptied history is stored as an empty array; the file is not removed.
    EXPECT_EQ(w.stored(), "[]");
}

TEST_F(ClipboardHistoryManagerTest, StoredFormRoundTrip)
{
    const ClipboardItem item { QUuid::fromString(u"6f1c3b7a-2d4e-4f5a-9b8c-0d1e2f3a4b5c"_s),
        u"  line one\nzwei \"q\" 😀"_s, 787'654'321.125, true };
    const QByteArray encoded = ClipboardItem::encodeList({ item });
    // Holds the stored form to the byte: compact, keys in alphabetical order, the UUID in upper
    // case without braces, line breaks and quotes escaped, and the emoji as plain UTF-8. Its four
    // bytes stand in an ordinary literal between the raw ones, because a raw literal would not
    // turn the escapes into bytes.
    EXPECT_EQ(encoded,
        QByteArray(R"([{"id":"6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5C","isPinned":true,"text":"  line one\nzwei \"q\" )"
                   "\xf0\x9f\x98\x80"
                   R"(","timestamp":787654321.125}])"));
    w.store(encoded);
    EXPECT_EQ(w.history().items(), QList<ClipboardItem> { item });
    EXPECT_TRUE(w.logLines.isEmpty());

    // What a copy records is stored in the same form, with the poll's time as its timestamp.
    w.at(2.25);
    w.copy(u"x"_s);
    w.at(2.5);
    // The copy is made at 2.25 and recorded by the poll at 2.5, so the time expected below is half
    // a second past 9:00:02.
    const QJsonObject saved = QJsonDocument::fromJson(w.stored()).array().at(0).toObject();
    EXPECT_EQ(saved.value(u"id"_s).toString(), saved.value(u"id"_s).toString().toUpper());
    // toSecsSinceEpoch() drops the half second of 9:00:02.500, so 0.5 is added back. The
    // subtracted constant moves the count from the Unix epoch to the zero point of the stored
    // timestamps.
    EXPECT_DOUBLE_EQ(saved.value(u"timestamp"_s).toDouble(),
        static_cast<double>(QDateTime(QDate(2026, 1, 1), QTime(9, 0, 2, 500), Qt::UTC).toSecsSinceEpoch() - 978'307'200)
            + 0.5);
}

// Damage, in an entry or around the entries (before the list, between entries, inside one), loses only what it
// touches: every whole entry is read wherever it lies, pinned ones above all. The file is left as it is until the
// next save, which first keeps it as it was under a dated name beside it, says where, and then keeps what was read.
TEST_F(ClipboardHistoryManagerTest, ADamagedEntrySpoilsOnlyItself)
{
    const QByteArray pinned
        = R"({"id":"6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5C","text":"pinned","timestamp":1.5,"isPinned":true})";
    // The brackets and escaped quotes inside the text, and the braces in the next entry, are there
    // to mislead: a search for entries that took them for structure would end an entry in the
    // middle of its text.
    const QByteArray plain
        = R"({"id":"6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5E","text":"plain, with [brackets] and \"quotes\"","timestamp":2,"isPinned":false})";
    // The key order matters for the cuts below. The first 60 bytes end inside the word false; the
    // first 70 end right behind the opening quote of the text, so that the quotes of the following
    // entries pair up the wrong way round, and those entries must be found all the same.
    const QByteArray braces
        = R"({"id":"6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5A","isPinned":false,"text":"first {with} \"braces\"","timestamp":1})";
    const QString plainText = u"plain, with [brackets] and \"quotes\""_s;
    const QString bracesText = u"first {with} \"braces\""_s;
    // why is a part of the one log line expected, not the whole of it. Elements are counted from 0
    // there.
    struct Case {
        const char *name;
        QByteArray data;
        QStringList kept;
        const char *why;
    };
    // Byte ranges in the messages start at 0 and leave out their end. In the file cut short, the
    // bracket, the 93 bytes of pinned, a comma and the 123 bytes of plain make 218; a comma and
    // the 40 bytes of the torn entry follow, up to 259. In the cut inside the first entry, the
    // bracket and 60 bytes make the 61 at which pinned begins. The NUL inside an entry replaces
    // byte 20, which lies in the UUID, so that entry fails by its id.
    const Case cases[] = {
        { "missing isPinned",
            "[" + pinned + R"(,{"id":"6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5D","text":"b","timestamp":2},)" + plain + "]",
            { u"*pinned"_s, plainText }, R"(element 1: missing key "isPinned")" },
        { "wrong type",
            "[" + pinned + R"(,{"id":"6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5D","text":5,"timestamp":1,"isPinned":false}])",
            { u"*pinned"_s }, R"(element 1: key "text" holds a number, expected a string)" },
        { "malformed UUID",
            R"([{"id":"{6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5C}","text":"a","timestamp":1,"isPinned":false},)" + pinned
                + "]",
            { u"*pinned"_s }, R"(element 0: key "id" holds no valid UUID)" },
        { "pin flag as a number",
            "[" + pinned + R"(,{"id":"6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5D","text":"a","timestamp":1,"isPinned":0}])",
            { u"*pinned"_s }, R"(key "isPinned" holds a number, expected a Boolean)" },
        { "element not an object", "[7," + pinned + "]", { u"*pinned"_s }, "element 0 holds a number" },
        { "a file cut short", "[" + pinned + "," + plain + "," + plain.left(40), { u"*pinned"_s, plainText },
            "bytes 218 to 259 hold no readable entry" },
        { "a broken element between good ones", "[" + pinned + R"(,{"id": tru},)" + plain + "]",
            { u"*pinned"_s, plainText }, "hold no readable entry" },
        { "no array", pinned, { u"*pinned"_s }, "holds no array" },
        { "no JSON at all", "\x00\x01garbage", {}, "not valid JSON" },
        { "a stray byte before the list", "x[" + braces + "," + pinned + "," + plain + "]",
            { bracesText, u"*pinned"_s, plainText }, "not valid JSON" },
        { "an object around the list", R"({"items": [)" + braces + "," + pinned + "]}", { bracesText, u"*pinned"_s },
            "holds no array" },
        { "an object of entries", R"({"a": )" + braces + R"(, "b": )" + pinned + "}", { bracesText, u"*pinned"_s },
            "holds no array" },
        { "a cut inside the first entry", "[" + braces.left(60) + pinned + "," + plain + "]",
            { u"*pinned"_s, plainText }, "bytes 0 to 61 hold no readable entry" },
        { "a cut inside the first entry's text", "[" + braces.left(70) + "," + pinned + "," + plain + "]",
            { u"*pinned"_s, plainText }, "hold no readable entry" },
        { "a comma missing between entries", "[" + braces + pinned + "," + plain + "]",
            { bracesText, u"*pinned"_s, plainText }, "not valid JSON" },
        { "a NUL between entries", "[" + braces + "," + QByteArray(1, '\0') + pinned + "," + plain + "]",
            { bracesText, u"*pinned"_s, plainText }, "hold no readable entry" },
        { "a NUL inside an entry", "[" + braces + "," + pinned.left(20) + '\0' + pinned.mid(21) + "," + plain + "]",
            { bracesText, plainText }, R"(element 1: key "id" holds no valid UUID)" },
        { "an entry twice", "[" + pinned + "," + pinned + "," + plain, { u"*pinned"_s, plainText },
            "repeats the id of an earlier one" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardWorld world;
        const auto keptCopies = [&] { return tobrin::test::keptCopies(world.sys.dataFolder, u"clipboard_history"_s); };
        // The file has to be in place before texts() is called, as that first use creates the
        // manager and reads it.
        world.store(c.data);
        EXPECT_EQ(world.texts(), c.kept);
        // However many places are damaged, the load logs a single line.
        ASSERT_EQ(world.logLines.size(), 1);
        EXPECT_TRUE(world.logLines[0].startsWith(u"[Tobrin] Could not read all of the clipboard history"_s));
        EXPECT_TRUE(world.logLines[0].contains(QLatin1StringView(c.why))) << world.logLines[0].toStdString();
        // The file waits for the next save.
        world.at(3);
        EXPECT_TRUE(keptCopies().isEmpty());
        EXPECT_EQ(world.stored(), c.data);

        world.copy(u"new"_s);
        world.at(3.5);
        // The new copy goes in front of the rescued entries, so these are an ordinary part of the
        // list from here on.
        EXPECT_EQ(world.texts(), QStringList { u"new"_s } + c.kept);
        EXPECT_EQ(world.stored(), ClipboardItem::encodeList(world.history().items()));
        const QStringList kept = keptCopies();
        ASSERT_EQ(kept.size(), 1);
        // The copy beside the file is the damaged one byte for byte, so what could not be read is
        // still there for the user to recover by hand.
        EXPECT_EQ(world.sys.dataFolder.bytesOf(kept[0]), c.data);
        EXPECT_EQ(world.notices,
            QStringList { u"Not all of the clipboard history could be read; the file as it was is kept as "_s
                + world.sys.dataFolder.filePath(kept[0]) });
        // Kept once: the saves after it replace the file alone.
        world.copy(u"newer"_s);
        world.at(4);
        EXPECT_EQ(keptCopies().size(), 1);
    }
}

// On a full disk a damaged file is neither kept nor replaced, and the user hears of it once; once there is room it
// is kept first and the history saved after it.
TEST_F(ClipboardHistoryManagerTest, ADamagedFileOnAFullDiskIsReplacedOnlyOnceItIsKept)
{
    // The stray x makes the file invalid JSON while its one entry stays whole, so there is
    // something to rescue and something to keep.
    const QByteArray damaged
        = R"(x[{"id":"6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5C","text":"pinned","timestamp":1.5,"isPinned":true}])";
    w.store(damaged);
    EXPECT_EQ(w.texts(), QStringList { u"*pinned"_s });
    w.sys.dataFolder.setWritesFail(true);
    w.copy(u"new"_s);
    // Goes far past the poll that records the copy. The failure must still have been told once,
    // and the damaged file must still be there, since replacing it before a copy exists would lose
    // the unread part.
    w.at(30);
    EXPECT_EQ(w.stored(), damaged);
    ASSERT_EQ(w.notices.size(), 1);
    EXPECT_EQ(w.notices[0],
        u"Could not keep the file of the clipboard history as it was (No space left on device); it is not replaced "
        u"until it can be"_s);

    w.sys.dataFolder.setWritesFail(false);
    // Wherever the last attempt fell, the next one comes within one retry interval, so by this
    // time the history has been saved without a further copy.
    w.at(30 + std::chrono::duration<double>(KeptFile::kRetryInterval).count());
    EXPECT_EQ(w.stored(), ClipboardItem::encodeList(w.history().items()));
    // The order of the notices is the order of the work: the failure, then the damaged file kept,
    // then the history saved again.
    ASSERT_EQ(w.notices.size(), 3);
    EXPECT_TRUE(
        w.notices[1].startsWith(u"Not all of the clipboard history could be read; the file as it was is kept as "_s));
    EXPECT_EQ(w.notices[2], u"Saved the clipboard history again"_s);
    // The notice ends with the path, so its last word is the path, as long as the data folder has
    // no blank in its own.
    const QString keptPath = w.notices[1].section(u' ', -1);
    QFile kept(keptPath);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
}

// A history file that is an endless device is not read (the memory stays small), is said by its name, and is left
// as it is: a new copy is kept in memory, and the link stays until the user removes it.
TEST_F(ClipboardHistoryManagerTest, AnEndlessDeviceAsTheFileIsLeftAsItIs)
{
    // Nothing has been saved yet, so the folder may not exist, and the link can't be made without
    // it.
    ASSERT_TRUE(w.sys.dataFolder.ensureExists());
    const QString path = w.sys.dataFolder.filePath(ClipboardHistoryManager::kFileName.toString());
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, path));
    EXPECT_EQ(w.texts(), QStringList {});
    ASSERT_EQ(w.notices.size(), 1);
    EXPECT_EQ(w.notices[0], u"clipboard_history.json could not be read; changes wait until it can be"_s);
    w.copy(u"new"_s);
    w.at(1);
    // The copy is listed although it can't be saved: recording does not depend on the file.
    EXPECT_EQ(w.texts(), QStringList { u"new"_s });
    // The link itself is looked at, not what it leads to, so a save that had put a regular file in
    // its place would show here.
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), u"/dev/zero"_s);
    EXPECT_TRUE(w.history().isSaveFailing());

    // Once it is gone the history is saved again.
    ASSERT_TRUE(QFile::remove(path));
    // No new copy is made after the link is removed; the retry alone writes the entry that has
    // been waiting in memory.
    w.at(1 + std::chrono::duration<double>(KeptFile::kRetryInterval).count());
    EXPECT_EQ(w.stored(), ClipboardItem::encodeList(w.history().items()));
    EXPECT_FALSE(w.history().isSaveFailing());
}

// An earlier version kept the history in the settings: it is read from there once, moved into its file and the
// setting removed.
TEST_F(ClipboardHistoryManagerTest, TheHistoryOfAnEarlierVersionMovesToItsFile)
{
    const QList<ClipboardItem> stored = numbered(3, u"t"_s);
    const QString key = setting::clipboardHistoryItems.key.toString();
    w.sys.settings.setValue(key, ClipboardItem::encodeList(stored));
    EXPECT_EQ(w.history().items(), stored);
    // The file is written as part of the load, with no change to the list needed first. The next
    // check shows the setting gone, so a later start finds the history in the file alone.
    EXPECT_EQ(w.stored(), ClipboardItem::encodeList(stored));
    EXPECT_FALSE(w.sys.settings.contains(key));
}

TEST_F(ClipboardHistoryManagerTest, ValuesOfAnotherTypeAreIgnoredSilently)
{
    // Here a string stands where the test above puts a byte array. It counts as no history, and no
    // log line is written, unlike for a damaged file.
    w.sys.settings.setValue(setting::clipboardHistoryItems.key.toString(), u"[]"_s);
    EXPECT_TRUE(w.history().items().isEmpty());
    EXPECT_TRUE(w.logLines.isEmpty());
}

TEST_F(ClipboardHistoryManagerTest, OtherKeysAndAnyKeyOrderAreAccepted)
{
    w.store(
        R"([ {"isPinned": true, "extra": [1], "timestamp": 3, "text": "a", "id": "6f1c3b7a-2d4e-4f5a-9b8c-0d1e2f3a4b5c"} ])");
    ASSERT_EQ(w.history().items().size(), 1);
    // The file has the id in lower case, while the manager writes upper case. Both parse to the
    // same UUID, so the two forms name one entry.
    EXPECT_EQ(w.history().items()[0].id, QUuid::fromString(u"6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5C"_s));
    EXPECT_TRUE(w.history().items()[0].isPinned);
}

TEST_F(ClipboardHistoryManagerTest, PasteBackWritesWithoutRecordingThenActivatesAndPastes)
{
    run({ u"copy C"_s, u"copy B"_s, u"copy A"_s });
    // Kept for comparison at the end: the list must come out of the paste unchanged, with C still
    // last.
    const QList<ClipboardItem> before = w.history().items();
    RunningApplication safari;
    safari.bundleIdentifier = u"com.apple.Safari"_s;
    safari.processIdentifier = 200;
    w.at(1.7);
    // Drops what the three copies left in the trace, so that the entries below belong to the paste
    // alone.
    w.sys.trace.clear();
    w.history().pasteItem(w.entry(u"C"_s), safari);
    w.at(5);
    QStringList seen;
    for (const auto &e : w.sys.trace.entries()) {
        // Times are written as whole milliseconds since the paste was asked for at 1.7.
        QString line = e.kind + u' ' + QString::number(qRound((e.at - 1.7) * 1000.0));
        if (e.kind == u"postKey")
            line += u" %1 %2 0x%3"_s.arg(e.fields.value(u"down"_s).toBool() ? u"down"_s : u"up"_s)
                        .arg(e.fields.value(u"keyCode"_s).toInt())
                        .arg(e.fields.value(u"flags"_s).toInteger(), 0, 16);
        seen.append(line);
    }
    // The text is written and the program activated at once. The key goes down 120 ms later, which
    // gives the program that long to come to the front, and up again 15 ms after that.
    EXPECT_EQ(seen,
        (QStringList { u"pasteboard 0"_s, u"pasteboard 0"_s, u"activate 0"_s, u"postKey 120 down 9 0x100000"_s,
            u"postKey 135 up 9 0x100000"_s }));
    // Unmarked: the program's own windows take the chord as a typed one, for the entry to land in its own field.
    for (const auto &e : w.sys.trace.ofKind(u"postKey"_s))
        EXPECT_FALSE(e.fields.value(u"marker"_s).toBool());
    EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional<QString>(u"C"_s));
    // The clock has run to 5, so several polls have met the pasteboard change made by the paste
    // itself. None of them recorded C again or moved it to the front.
    EXPECT_EQ(w.history().items(), before);
}

TEST_F(ClipboardHistoryManagerTest, PasteBackWithoutTargetOrInATestRun)
{
    struct Case {
        const char *name;
        bool testRunAtPaste;
        bool testRunAtChord;
        QStringList kinds;
    };
    // In each row the text reaches the pasteboard; the test switch holds back just the key events.
    const Case cases[] = {
        { "no target: nothing activated, the chord still goes", false, false,
            { u"pasteboard"_s, u"pasteboard"_s, u"postKey"_s, u"postKey"_s } },
        { "test run: only the pasteboard", true, true, { u"pasteboard"_s, u"pasteboard"_s } },
        { "test switch set before the chord is due", false, true, { u"pasteboard"_s, u"pasteboard"_s } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardWorld world;
        world.history().addClipManually(u"A"_s);
        world.setTestRun(c.testRunAtPaste);
        world.history().pasteItem(world.entry(u"A"_s), std::nullopt);
        // pasteItem() has returned but the clock has not moved, so the chord is still waiting. The
        // third row shows that the switch is asked again when the chord is due, not just when the
        // paste begins.
        world.setTestRun(c.testRunAtChord);
        world.at(1);
        QStringList kinds;
        for (const auto &e : world.sys.trace.entries())
            kinds.append(e.kind);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(world.sys.pasteboard.plainText(), std::optional<QString>(u"A"_s));
    }
}

TEST_F(ClipboardHistoryManagerTest, ATerminalInFrontWhenTheChordIsDueGetsControlShiftV)
{
    RunningApplication terminal;
    terminal.bundleIdentifier = u"org.gnome.Terminal"_s;
    terminal.processIdentifier = 300;
    w.sys.workspace.setTerminalEmulators({ terminal.bundleIdentifier });
    w.history().addClipManually(u"ls -la"_s);
    w.history().pasteItem(w.entry(u"ls -la"_s), std::nullopt);
    // The terminal comes to the front after pasteItem() has returned, so a chord chosen at the
    // time of the call would be the wrong one. It has to be chosen when the keys are sent.
    w.sys.workspace.setFrontmostApplication(terminal, false);
    w.at(1);
    const auto keys = w.sys.trace.ofKind(u"postKey"_s);
    ASSERT_EQ(keys.size(), 2);
    // The paste into Safari above carries 0x100000 alone; in front of a terminal the bit 0x20000
    // is added.
    EXPECT_EQ(keys[0].fields.value(u"flags"_s).toInteger(), 0x100000 | 0x20000);
}

// Into xterm the entry goes through the primary selection, whose earlier text is read for putting back. The program
// that holds it gets the read's timeout: the paste goes ahead without it when it does not answer, and says so.
TEST_F(ClipboardHistoryManagerTest, IntoXtermTheSelectionIsReadOffTheMainThreadAndPutBack)
{
    // Without waiting, the key goes down after 0.12 s as in other programs. The time spent on the
    // read is added: an answer after 0.1 s means 0.22 s, and no answer means 0.12 s plus the whole
    // timeout. In that last row there is no earlier text to put back, so the selection goes on
    // holding the pasted entry and the user gets a notice.
    const struct {
        const char *name;
        std::optional<double> answersAfter;
        double pressedAt;
        std::optional<QString> selectedAfterwards;
        QStringList notices;
    } cases[] = {
        { "answered at once", 0.0, 0.12, u"selected"_s, {} },
        { "answered after 100 ms", 0.1, 0.12 + 0.1, u"selected"_s, {} },
        { "never answered", std::nullopt, 0.12 + PasteChord::kReadTimeout, u"ls -la"_s,
            { u"Selection could not be kept"_s } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardWorld world;
        RunningApplication xterm;
        xterm.bundleIdentifier = u"debian-xterm"_s;
        xterm.localizedName = u"XTerm"_s;
        xterm.processIdentifier = 300;
        world.sys.workspace.setFrontmostApplication(xterm, false);
        world.sys.pasteboard.selectFromOtherProgram(u"selected"_s);
        world.sys.pasteboard.setOtherProgramsAnswerAfter(c.answersAfter);
        world.history().addClipManually(u"ls -la"_s);
        world.history().pasteItem(world.entry(u"ls -la"_s), std::nullopt);
        // Looks one millisecond before the expected time and then right at it, which fixes the
        // moment of the key press from both sides.
        world.at(c.pressedAt - 0.001);
        EXPECT_TRUE(world.sys.trace.ofKind(u"postKey"_s).isEmpty());
        world.at(c.pressedAt);
        const auto keys = world.sys.trace.ofKind(u"postKey"_s);
        ASSERT_FALSE(keys.isEmpty());
        EXPECT_EQ(keys[0].fields.value(u"keyCode"_s).toInt(), 114); // Shift+Insert
        // The entry must be in the selection by the time the key goes down, because xterm pastes
        // from there and not from the clipboard.
        EXPECT_EQ(world.sys.pasteboard.selectionText(), std::optional<QString>(u"ls -la"_s));
        world.at(5);
        // By 5 s the earlier selection is back in the rows where it could be read.
        EXPECT_EQ(world.sys.pasteboard.selectionText(), c.selectedAfterwards);
        EXPECT_EQ(world.notices, c.notices);
    }
}

TEST_F(ClipboardHistoryManagerTest, PasteNextInQueueGoesRoundTheEntries)
{
    // With the test switch on, a paste goes no further than the pasteboard, which is what the loop
    // below reads after each call.
    w.setTestRun(true);
    run({ u"copy B"_s, u"copy A"_s });
    QStringList pasted;
    for (int i = 0; i < 3; ++i) {
        w.history().pasteNextInQueue(std::nullopt);
        pasted.append(*w.sys.pasteboard.plainText());
    }
    EXPECT_EQ(pasted, (QStringList { u"A"_s, u"B"_s, u"A"_s }));
    // The index goes on counting: it is 3 after three pastes from two entries, not 1. Just the
    // choice of the entry wraps round, which gives A, B and A again.
    EXPECT_EQ(w.history().queueIndex(), 3);
}

TEST(ClipboardItemTest, Preview)
{
    const QString flag = u"🇩🇪"_s; // one user-perceived character, four UTF-16 units
    struct Case {
        QString text;
        QString preview;
    };
    // Up to 60 characters are shown whole; from 61 on, 57 and three dots make 60 again. Characters
    // are counted as the user sees them, so 61 flags are 61 although they take 244 UTF-16 units.
    // Each line break inside becomes one blank, so the empty line before "three" leaves two. The
    // ends are trimmed before counting: the last row has 63 characters in the text and 60 after
    // trimming, and is not cut.
    const Case cases[] = {
        { QString(61, u'x'), QString(57, u'x') + u"..."_s },
        { QString(60, u'x'), QString(60, u'x') },
        { flag.repeated(61), flag.repeated(57) + u"..."_s },
        { u" \n\t "_s, u"(Empty)"_s },
        { u"\n  one\ntwo\n\nthree  \n"_s, u"one two  three"_s },
        { u"  "_s + QString(60, u'y') + u"\n"_s, QString(60, u'y') },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ((ClipboardItem { QUuid::createUuid(), c.text, 0, false }.preview()), c.preview);
    }
}

TEST(ClipboardItemTest, ThePreviewOfALongTextLooksOnlyAtItsStart)
{
    // One letter with 5000 combining accents is a single user-perceived character of 5001 UTF-16
    // units, so a limit that counts characters alone would not shorten it.
    const QString accents = u"e"_s + QString(5000, QChar(0x0301));
    struct Case {
        const char *name;
        QString text;
        QString preview;
    };
    // The part looked at is 4096 UTF-16 units long. It starts behind the leading blanks: with 5000
    // of them, a part counted from the very start would hold nothing but blanks and miss "abc".
    const Case cases[] = {
        { "a megabyte of letters", QString(1 << 20, u'x'), QString(57, u'x') + u"..."_s },
        { "blanks before and after", QString(5000, u' ') + u"abc"_s + QString(5000, u'\n'), u"abc"_s },
        // One user-perceived character longer than the part looked at is shown as far as that part, and cut.
        { "one endless character", accents, accents.left(4096) + u"..."_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((ClipboardItem { QUuid::createUuid(), c.text, 0, false }.preview()), c.preview);
    }
}

// A copy above 1 MB of UTF-8 is kept as far as 1 MB, never inside a character, and its row says it was cut.
TEST_F(ClipboardHistoryManagerTest, ACopyAboveTheLimitIsKeptUpToItAndSaysSo)
{
    const QString emoji = u"\U0001F600"_s;
    struct Case {
        const char *name;
        QString text;
        qsizetype keptUnits; // -1: kept whole
    };
    // The limit counts UTF-8 bytes, keptUnits counts UTF-16 units. A two-byte letter is one unit,
    // so half the limit fits; an emoji is four bytes and two units, so a quarter of the limit in
    // emoji is again half the limit in units. In the last row the emoji starts two bytes before
    // the limit and would reach two bytes past it, so it is left out whole and the text ends two
    // bytes short.
    const Case cases[] = {
        { "exactly the limit", QString(ClipboardItem::kMaxTextBytes, u'a'), -1 },
        { "three megabytes of letters", QString(3 * ClipboardItem::kMaxTextBytes, u'a'), ClipboardItem::kMaxTextBytes },
        { "two-byte letters", QString(600'000, QChar(0x00e9)), ClipboardItem::kMaxTextBytes / 2 },
        { "four-byte emoji", emoji.repeated(300'000), ClipboardItem::kMaxTextBytes / 2 },
        { "one byte over before an emoji", QString(ClipboardItem::kMaxTextBytes - 2, u'a') + emoji,
            ClipboardItem::kMaxTextBytes - 2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardWorld world;
        world.history();
        world.copy(c.text);
        world.poll();
        ASSERT_EQ(world.history().items().size(), 1);
        const ClipboardItem &item = world.history().items().first();
        const bool cut = c.keptUnits >= 0;
        EXPECT_EQ(item.isCut, cut);
        EXPECT_EQ(item.text, cut ? c.text.left(c.keptUnits) : c.text);
        // Less than the limit is allowed, because a character that does not fit is dropped rather
        // than split.
        EXPECT_LE(item.text.toUtf8().size(), ClipboardItem::kMaxTextBytes);
        const ClipboardHistoryPresenter view(world.history(), {}, {});
        EXPECT_EQ(view.row(0).characterCount.endsWith(u", cut at 1 MB"_s), cut)
            << view.row(0).characterCount.toStdString();
        // The cut is stored, and read back as such.
        ClipboardWorld next;
        next.store(world.stored());
        EXPECT_EQ(next.history().items(), world.history().items());
    }
}

// A busy owner's copy is recorded (cut at the limit) however long its answer takes in all, as long as it is never
// silent for longer than the read's timeout; a silent owner's copy is passed over and the next copy recorded.
TEST_F(ClipboardHistoryManagerTest, ABusyOwnersCopyIsRecordedAndASilentOnePassedOver)
{
    const QString huge(3 * ClipboardItem::kMaxTextBytes, u'a');
    // The third row takes 0.35 + 30 * 0.47 = 14.45 s in all, but no single silence in it is longer
    // than 0.47 s. The timeout thus has to start anew with every piece; one measured over the
    // whole read would give the copy up.
    const struct {
        const char *name;
        std::optional<double> answersAfter;
        int pieces;
        double pieceGap;
        QStringList texts;
    } cases[] = {
        { "a first answer 1.5 s late", 1.5, 0, 0.0, { huge.left(ClipboardItem::kMaxTextBytes) } },
        // A snippet reading the same copy keeps it: so does the history.
        { "a first answer just within a snippet's patience", TextPaste::kReadTimeout - 0.01, 0, 0.0,
            { huge.left(ClipboardItem::kMaxTextBytes) } },
        { "thirty pieces 0.47 s apart", 0.35, 30, 0.47, { huge.left(ClipboardItem::kMaxTextBytes) } },
        { "silent", std::nullopt, 0, 0.0, { u"later"_s } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardWorld world;
        world.history();
        world.sys.pasteboard.setOtherProgramsAnswerAfter(c.answersAfter);
        world.sys.pasteboard.setOtherProgramsSendPieces(c.pieces, c.pieceGap);
        world.copy(huge);
        // Leaves time for the slowest answer, the one of 14.45 s, to arrive in full.
        world.at(30);
        // Other programs answer at once again. Otherwise the copy of "later" would meet the same
        // silence as the one before it.
        world.sys.pasteboard.setOtherProgramsAnswerAfter(0.0);
        world.sys.pasteboard.setOtherProgramsSendPieces(0, 0.0);
        // After a silent owner a second copy shows that polling goes on. The other rows have their
        // text already, and a further copy would add an entry to their lists.
        if (!c.answersAfter)
            world.copy(u"later"_s);
        world.at(31);
        // Runs what the last poll has left due at this very moment, so that the list is complete
        // when it is looked at.
        world.sys.scheduler.runDue();
        EXPECT_EQ(world.texts(), c.texts);
    }
}

// While one copy is read and measured, a newer change waits for the next look instead of overtaking it.
TEST_F(ClipboardHistoryManagerTest, ACopyWhileAnotherIsMeasuredIsRecordedAfterIt)
{
    w.history();
    w.copy(u"first"_s);
    // Starts reading the first copy. Its result is not in the list until the scheduler runs, so
    // the second copy arrives in between.
    w.history().checkForNewClips();
    w.copy(u"second"_s);
    // With the first read still under way, this check must leave the newer change unseen. If it
    // marked the change as handled, the later poll would find nothing new and "second" would be
    // lost.
    w.history().checkForNewClips();
    w.sys.scheduler.runDue();
    EXPECT_EQ(w.texts(), (QStringList { u"first"_s }));
    w.poll();
    EXPECT_EQ(w.texts(), (QStringList { u"second"_s, u"first"_s }));
}

TEST(ClipboardHistoryFileTest, TheHistoryIsStoredInAFileOnlyTheUserCanRead)
{
    ClipboardWorld w;
    // Adding an entry by hand saves it at once, so the file exists without a poll.
    w.history().addClipManually(u"private text"_s);
    const QString path = w.sys.dataFolder.filePath(ClipboardHistoryManager::kFileName.toString());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The mask takes in the six bits of group and others; a single one left on would let another
    // account reach the clipboard texts.
    EXPECT_EQ(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::ReadOwner);

    // A second manager on the same system reads the file afresh, which shows that the narrow
    // permissions do not keep the program itself out.
    ClipboardHistoryManager again(w.services(w.sys.settings));
    EXPECT_EQ(again.items(), w.history().items());
}

} // namespace
