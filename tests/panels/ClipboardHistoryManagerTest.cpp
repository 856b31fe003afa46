#include "ClipboardWorld.h"
#include "Tobrin/platform/desktop/QSettingsStore.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace clipboard;
using namespace Qt::Literals::StringLiterals;

namespace {

class ClipboardHistoryManagerTest : public ::testing::Test {
protected:
    ClipboardWorld w;

    void run(const QStringList &steps) { run(w, steps); }
    // A recording script, each step followed by a poll: "copy TEXT", "concealed TEXT", "image", "pin TEXT".
    static void run(ClipboardWorld &w, const QStringList &steps)
    {
        w.history();
        for (const QString &step : steps) {
            const QString verb = step.section(u' ', 0, 0);
            const QString arg = step.section(u' ', 1);
            if (verb == u"copy")
                w.copy(arg);
            else if (verb == u"concealed")
                w.sys.pasteboard.copyFromOtherProgram(arg, true);
            else if (verb == u"image")
                w.sys.pasteboard.copyFromOtherProgram(std::nullopt);
            else if (verb == u"pin")
                w.history().togglePin(w.entry(arg));
            if (verb != u"pin")
                w.history().checkForNewClips();
        }
    }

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
    EXPECT_EQ(w.history().items().at(0), first);
    EXPECT_DOUBLE_EQ(first.timestamp, ClipboardItem::timestampFrom(w.sys.clock.wallTime().addMSecs(-10'000)));
}

TEST_F(ClipboardHistoryManagerTest, OnlyTheLastOfSeveralCopiesBetweenPollsIsRecorded)
{
    w.history();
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
    EXPECT_EQ(w.sys.scheduler.pendingCount(), 0u);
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
    w.history().checkForNewClips();
    ASSERT_EQ(w.history().items().size(), 40);
    EXPECT_EQ(w.history().items().first().text, u"new"_s);
    EXPECT_EQ(w.history().items().last().text, u"1"_s);
}

TEST_F(ClipboardHistoryManagerTest, AStoredListLongerThanTheCapLoadsWholeAndIsCutAtTheNextCopy)
{
    const QList<ClipboardItem> stored = numbered(45, u"t"_s);
    w.store(ClipboardItem::encodeList(stored));
    EXPECT_EQ(w.history().items(), stored);
    w.copy(u"new"_s);
    w.at(0.5);
    ASSERT_EQ(w.history().items().size(), 40);
    EXPECT_EQ(w.history().items().mid(1), stored.first(39));
}

TEST_F(ClipboardHistoryManagerTest, PinDeleteAndClear)
{
    run({ u"copy C"_s, u"copy B"_s, u"copy A"_s });
    w.history().togglePin(w.entry(u"B"_s));
    EXPECT_EQ(w.texts(), (QStringList { u"A"_s, u"*B"_s, u"C"_s }));
    w.history().clearAllClips();
    EXPECT_EQ(w.texts(), (QStringList { u"*B"_s }));

    // Clearing only pins, and deleting an unknown entry, change nothing but still save.
    const QList<ClipboardItem> before = w.history().items();
    for (const auto &operation : std::initializer_list<std::function<void()>> {
             [this] { w.history().clearAllClips(); },
             [this] {
                 w.history().deleteClip({ QUuid::createUuid(), u"B"_s, 0, true });
             },
         }) {
        w.store("stale");
        operation();
        EXPECT_EQ(w.history().items(), before);
        EXPECT_EQ(w.stored(), ClipboardItem::encodeList(before));
    }
    w.history().togglePin(w.entry(u"B"_s));
    w.history().deleteClip(w.entry(u"B"_s));
    EXPECT_TRUE(w.texts().isEmpty());
    EXPECT_EQ(w.stored(), "[]");
}

TEST_F(ClipboardHistoryManagerTest, StoredFormRoundTrip)
{
    const ClipboardItem item { QUuid::fromString(u"6f1c3b7a-2d4e-4f5a-9b8c-0d1e2f3a4b5c"_s),
        u"  line one\nzwei \"q\" 😀"_s, 787'654'321.125, true };
    const QByteArray encoded = ClipboardItem::encodeList({ item });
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
    const QJsonObject saved = QJsonDocument::fromJson(w.stored()).array().at(0).toObject();
    EXPECT_EQ(saved.value(u"id"_s).toString(), saved.value(u"id"_s).toString().toUpper());
    EXPECT_DOUBLE_EQ(saved.value(u"timestamp"_s).toDouble(),
        static_cast<double>(QDateTime(QDate(2026, 1, 1), QTime(9, 0, 2, 500), Qt::UTC).toSecsSinceEpoch() - 978'307'200)
            + 0.5);
}

TEST_F(ClipboardHistoryManagerTest, OneBadElementRejectsTheWholeList)
{
    const QByteArray good
        = R"({"id":"6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5C","text":"a","timestamp":1.5,"isPinned":false})";
    struct Case {
        const char *name;
        QByteArray data;
        const char *why;
    };
    const Case cases[] = {
        { "missing isPinned",
            "[" + good + R"(,{"id":"6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5D","text":"b","timestamp":2})" + "]",
            R"(element 1: missing key "isPinned")" },
        { "wrong type", R"([{"id":"6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5C","text":5,"timestamp":1,"isPinned":false}])",
            R"(element 0: key "text" holds a number, expected a string)" },
        { "malformed UUID",
            R"([{"id":"{6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5C}","text":"a","timestamp":1,"isPinned":false}])",
            R"(element 0: key "id" holds no valid UUID)" },
        { "pin flag as a number",
            R"([{"id":"6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5C","text":"a","timestamp":1,"isPinned":0}])",
            R"(key "isPinned" holds a number, expected a Boolean)" },
        { "element not an object", "[" + good + ",7]", "element 1 holds a number" },
        { "damaged JSON", "[" + good, "not valid JSON" },
        { "no array", good, "holds no array" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardWorld world;
        world.store(c.data);
        EXPECT_TRUE(world.history().items().isEmpty());
        ASSERT_EQ(world.logLines.size(), 1);
        EXPECT_TRUE(world.logLines[0].startsWith(u"[Tobrin] Failed to load clipboard history: "_s));
        EXPECT_TRUE(world.logLines[0].contains(QLatin1StringView(c.why))) << world.logLines[0].toStdString();
        // The stored value waits for the next save.
        world.at(3);
        EXPECT_EQ(world.stored(), c.data);
        world.copy(u"new"_s);
        world.at(3.5);
        EXPECT_EQ(world.stored(), ClipboardItem::encodeList(world.history().items()));
    }
}

TEST_F(ClipboardHistoryManagerTest, ValuesOfAnotherTypeAreIgnoredSilently)
{
    w.sys.settings.setValue(ClipboardHistoryManager::itemsKey.toString(), u"[]"_s);
    EXPECT_TRUE(w.history().items().isEmpty());
    EXPECT_TRUE(w.logLines.isEmpty());
}

TEST_F(ClipboardHistoryManagerTest, OtherKeysAndAnyKeyOrderAreAccepted)
{
    w.store(
        R"([ {"isPinned": true, "extra": [1], "timestamp": 3, "text": "a", "id": "6f1c3b7a-2d4e-4f5a-9b8c-0d1e2f3a4b5c"} ])");
    ASSERT_EQ(w.history().items().size(), 1);
    EXPECT_EQ(w.history().items()[0].id, QUuid::fromString(u"6F1C3B7A-2D4E-4F5A-9B8C-0D1E2F3A4B5C"_s));
    EXPECT_TRUE(w.history().items()[0].isPinned);
}

TEST_F(ClipboardHistoryManagerTest, PasteBackWritesWithoutRecordingThenActivatesAndPastes)
{
    run({ u"copy C"_s, u"copy B"_s, u"copy A"_s });
    const QList<ClipboardItem> before = w.history().items();
    RunningApplication safari;
    safari.bundleIdentifier = u"com.apple.Safari"_s;
    safari.processIdentifier = 200;
    w.at(1.7);
    w.sys.trace.clear();
    w.history().pasteItem(w.entry(u"C"_s), safari);
    w.at(5);
    QStringList seen;
    for (const auto &e : w.sys.trace.entries()) {
        QString line = e.kind + u' ' + QString::number(qRound((e.at - 1.7) * 1000.0));
        if (e.kind == u"postKey")
            line += u" %1 %2 0x%3"_s.arg(e.fields.value(u"down"_s).toBool() ? u"down"_s : u"up"_s)
                        .arg(e.fields.value(u"keyCode"_s).toInt())
                        .arg(e.fields.value(u"flags"_s).toInteger(), 0, 16);
        seen.append(line);
    }
    EXPECT_EQ(seen,
        (QStringList { u"pasteboard 0"_s, u"pasteboard 0"_s, u"activate 0"_s, u"postKey 120 down 9 0x100000"_s,
            u"postKey 135 up 9 0x100000"_s }));
    EXPECT_EQ(w.sys.pasteboard.plainText(), std::optional<QString>(u"C"_s));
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
    w.sys.workspace.setFrontmostApplication(terminal, false);
    w.at(1);
    const auto keys = w.sys.trace.ofKind(u"postKey"_s);
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0].fields.value(u"flags"_s).toInteger(), 0x100000 | 0x20000);
}

TEST_F(ClipboardHistoryManagerTest, PasteNextInQueueGoesRoundTheEntries)
{
    w.setTestRun(true);
    run({ u"copy B"_s, u"copy A"_s });
    QStringList pasted;
    for (int i = 0; i < 3; ++i) {
        w.history().pasteNextInQueue(std::nullopt);
        pasted.append(*w.sys.pasteboard.plainText());
    }
    EXPECT_EQ(pasted, (QStringList { u"A"_s, u"B"_s, u"A"_s }));
    EXPECT_EQ(w.history().queueIndex(), 3);
}

TEST(ClipboardItemTest, Preview)
{
    const QString flag = u"🇩🇪"_s; // one user-perceived character, four UTF-16 units
    struct Case {
        QString text;
        QString preview;
    };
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

TEST(ClipboardSettingsFileTest, TheHistoryIsStoredInAFileOnlyTheUserCanRead)
{
    QTemporaryDir dir;
    ClipboardWorld w;
    const QString path = dir.filePath(u"settings.ini"_s);
    desktop::QSettingsStore settings(path);
    ClipboardHistoryManager history(w.services(settings));
    history.addClipManually(u"private text"_s);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::ReadOwner);

    desktop::QSettingsStore reopened(path);
    ClipboardHistoryManager again(w.services(reopened));
    EXPECT_EQ(again.items(), history.items());
}

} // namespace
