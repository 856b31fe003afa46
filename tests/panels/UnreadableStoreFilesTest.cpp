// The stores' files that exist but cannot be read: each store starts without them, and once a file can be read
// again it carries on with the file's content plus what was done meanwhile, with no dated copy.

#include "ClipboardWorld.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/panels/ScratchpadStore.h"
#include "Tobrin/platform/desktop/QSettingsStore.h"
#include "common/OrdinaryUser.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using namespace tobrin;

// How a file is made unreadable, and readable again holding the given bytes.
struct Unreadable {
    const char *name;
    // Root reads a file whatever its mode: that way is tried as an ordinary user.
    bool asOrdinaryUser;
    std::function<void(const QString &path, const QByteArray &bytes)> make;
    std::function<void(const QString &path, const QByteArray &bytes)> mend;
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A new file (another inode) takes the name, as an editor's save does.
void replaceFile(const QString &path, const QByteArray &bytes, mode_t mode)
{
    const QString next = path + u".next"_s;
    writeFile(next, bytes);
    ASSERT_EQ(::chmod(QFile::encodeName(next).constData(), mode), 0);
    ASSERT_EQ(::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()), 0);
}

const std::vector<Unreadable> kWays {
    { "mode 0000", true, [](const QString &path, const QByteArray &bytes) { replaceFile(path, bytes, 0); },
        [](const QString &path, const QByteArray &bytes) {
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
            writeFile(path, bytes);
        } },
    { "a folder in its place", false,
        [](const QString &path, const QByteArray &) {
            QFile::remove(path);
            ASSERT_TRUE(QDir().mkdir(path));
        },
        [](const QString &path, const QByteArray &bytes) {
            ASSERT_TRUE(QDir().rmdir(path));
            writeFile(path, bytes);
        } },
};

template <typename Body> void eachWay(Body body)
{
    for (const Unreadable &way : kWays) {
        SCOPED_TRACE(way.name);
        if (way.asOrdinaryUser)
            test::asOrdinaryUser([&] { body(way); });
        else
            body(way);
    }
}

// Every store on one simulated system; the settings in a folder of their own, as in the program.
struct StoresWorld : clipboard::ClipboardWorld {
    QTemporaryDir configDir;
    std::unique_ptr<ActionUsageTracker> usage;
    std::unique_ptr<KeyProfile> profile;
    std::unique_ptr<ScratchpadStore> scratchpad;
    std::unique_ptr<desktop::QSettingsStore> settings;

    QString settingsPath() const { return configDir.filePath(u"settings.ini"_s); }
    ActionUsageTracker &buildUsage()
    {
        usage = std::make_unique<ActionUsageTracker>(sys.settings, sys.dataFolder, sys.console, sys.clock);
        QObject::connect(usage.get(), &ActionUsageTracker::problemReported,
            [this](const NoticeText &text) { notices.append(text.shown); });
        // What the start met, as the program tells it once it runs.
        notices += usage->reportedProblems();
        return *usage;
    }
    void buildProfile()
    {
        if (!usage)
            buildUsage();
        profile = std::make_unique<KeyProfile>(sys.settings, sys.dataFolder, sys.console, sys.workspace, *usage);
        QObject::connect(profile.get(), &KeyProfile::problemReported,
            [this](const NoticeText &text) { notices.append(text.shown); });
        notices += profile->reportedProblems();
    }
    ScratchpadStore &buildScratchpad()
    {
        scratchpad = std::make_unique<ScratchpadStore>(PanelDataFile::Place { .folder = sys.dataFolder,
            .settings = sys.settings,
            .notice = [this](const NoticeText &text) { notices.append(text.shown); } });
        return *scratchpad;
    }
    void buildSettings()
    {
        settings = std::make_unique<desktop::QSettingsStore>(settingsPath(), KeptFile::Notice {}, 20ms);
        // As the program does: what the start met is told once someone listens.
        settings->setNotice([this](const NoticeText &text) { notices.append(text.shown); });
    }
    // Past the next look at a file that waits to be read, in virtual time and, for the settings, in real time.
    void lookAgain()
    {
        sys.scheduler.advanceBy(std::chrono::duration<double>(KeptFile::kRetryInterval).count() + 0.1);
        if (settings) {
            const QDeadlineTimer deadline(5000);
            while (settings->value(u"kept"_s).isNull() && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            settings->flush();
        }
    }
    QStringList datedCopies() const
    {
        const QRegularExpression dated(uR"(\.\d{4}-\d{2}-\d{2}-\d{6}(-\d+)?\.)"_s);
        return (QDir(sys.dataFolder.path()).entryList(QDir::Files) + QDir(configDir.path()).entryList(QDir::Files))
            .filter(dated);
    }
    QByteArray bytes(const QString &name) const { return sys.dataFolder.bytesOf(name).value_or(QByteArray()); }
};

QByteArray usageRecords(std::initializer_list<std::pair<const char *, qint64>> rows)
{
    QJsonObject top;
    for (const auto &[name, count] : rows)
        top.insert(QString::fromLatin1(name), QJsonObject { { u"useCount"_s, count }, { u"lastUsed"_s, 1000.5 } });
    return QJsonDocument(top).toJson();
}

QList<ClipboardItem> entries(const QStringList &texts)
{
    QList<ClipboardItem> items;
    for (const QString &text : texts)
        items.append({ .id = QUuid::createUuid(), .text = text, .timestamp = 1, .isPinned = false });
    return items;
}

QStringList textsOf(const QList<ClipboardItem> &items)
{
    QStringList texts;
    for (const ClipboardItem &item : items)
        texts.append(item.text);
    return texts;
}

// One store's file: what it holds while it cannot be read, what is done meanwhile, and what the store and the file
// hold once it was read again.
struct StoreCase {
    const char *name;
    QString file;
    QByteArray theirs;
    std::function<void(StoresWorld &)> build;
    std::function<void(StoresWorld &)> change;
    std::function<void(StoresWorld &)> check;
    // Where the file lies; the data folder unless given.
    std::function<QString(StoresWorld &)> path {};
};

const QStringList kTheirHistory { u"one"_s, u"two"_s, u"three"_s, u"four"_s, u"five"_s, u"six"_s, u"seven"_s,
    u"eight"_s, u"nine"_s, u"ten"_s };

std::vector<StoreCase> storeCases()
{
    return {
        { "usage counts add up", u"action_usage.json"_s,
            usageRecords({ { "keyboard_shortcut", 40 }, { "text_snippet", 28 } }),
            [](StoresWorld &w) { w.buildUsage(); },
            [](StoresWorld &w) {
                for (int i = 0; i < 3; ++i)
                    w.usage->recordUsage(KeyAction::keyboardShortcut);
                w.usage->recordUsage(KeyAction::notes);
            },
            [](StoresWorld &w) {
                // The seeds the tracker started from are no uses: the file's counts plus those made meanwhile.
                const std::map<KeyAction, qint64> expected { { KeyAction::keyboardShortcut, 43 },
                    { KeyAction::textSnippet, 28 }, { KeyAction::notes, 1 }, { KeyAction::screenCapture, 0 } };
                const QJsonObject file = QJsonDocument::fromJson(w.bytes(u"action_usage.json"_s)).object();
                for (const auto &[action, count] : expected) {
                    SCOPED_TRACE(rawValue(action).toStdString());
                    EXPECT_EQ(w.usage->useCount(action), count);
                    EXPECT_EQ(file.value(rawValue(action)).toObject().value(u"useCount"_s).toInteger(), count);
                }
            } },
        { "history copies go on top", u"clipboard_history.json"_s, ClipboardItem::encodeList(entries(kTheirHistory)),
            [](StoresWorld &w) { (void)w.history(); },
            [](StoresWorld &w) {
                w.copy(u"copied meanwhile"_s);
                w.poll();
                w.copy(u"two"_s); // also in the file's list: listed once, at its newer place
                w.poll();
            },
            [](StoresWorld &w) {
                QStringList expected { u"two"_s, u"copied meanwhile"_s };
                expected += kTheirHistory;
                expected.removeAt(3);
                EXPECT_EQ(w.texts(), expected);
                EXPECT_EQ(textsOf(ClipboardItem::decodeList(w.bytes(u"clipboard_history.json"_s))), expected);
            } },
        { "scratchpad text follows", u"scratchpad.txt"_s, "their notes\n",
            [](StoresWorld &w) { EXPECT_EQ(w.buildScratchpad().text(), QString()); },
            [](StoresWorld &w) { w.scratchpad->setText(u"typed meanwhile"_s); },
            [](StoresWorld &w) {
                EXPECT_EQ(w.scratchpad->text(), u"their notes\n\ntyped meanwhile"_s);
                EXPECT_EQ(w.bytes(u"scratchpad.txt"_s), QByteArray("their notes\n\ntyped meanwhile"));
            } },
        { "bindings edited apply over the file's", u"profiles_mappings.json"_s,
            R"({ "global": { "F1": "notes", "F3": "lock_screen", "F6": "clipboard_history", "F8": "calculator" } })",
            [](StoresWorld &w) { w.buildProfile(); },
            [](StoresWorld &w) {
                EXPECT_EQ(w.profile->totalCustomizedKeysCount(), 0);
                w.profile->setAction(KeyAction::screenCapture, FKey::f2);
                w.profile->setAction(KeyAction::calculator, FKey::f3);
            },
            [](StoresWorld &w) {
                const std::map<FKey, KeyAction> expected { { FKey::f1, KeyAction::notes },
                    { FKey::f2, KeyAction::screenCapture }, { FKey::f3, KeyAction::calculator },
                    { FKey::f6, KeyAction::clipboardHistory }, { FKey::f8, KeyAction::calculator } };
                const std::optional<ProfileMappings> file = readProfileMappings(w.bytes(u"profiles_mappings.json"_s));
                ASSERT_TRUE(file.has_value());
                const KeyMappings &global = file->at(u"global"_s);
                EXPECT_EQ(global.size(), expected.size());
                for (const auto &[key, action] : expected) {
                    SCOPED_TRACE(rawValue(key).toStdString());
                    EXPECT_EQ(w.profile->actionInEditor(key), action);
                    EXPECT_EQ(global.count(key) ? global.at(key).action : KeyAction {}, action);
                }
                EXPECT_EQ(w.bytes(u"profiles_mappings.backup.json"_s), w.bytes(u"profiles_mappings.json"_s));
            } },
        { "settings changed apply over the file's", u"settings.ini"_s, "[General]\nkept=1\nchanged=1\n",
            [](StoresWorld &w) { w.buildSettings(); },
            [](StoresWorld &w) {
                EXPECT_FALSE(w.settings->contains(u"kept"_s));
                w.settings->setValue(u"changed"_s, 2);
                w.settings->setValue(u"added"_s, 3);
            },
            [](StoresWorld &w) {
                const QSettings file(w.settingsPath(), QSettings::IniFormat);
                for (const auto &[key, value] : { std::pair { "kept", 1 }, { "changed", 2 }, { "added", 3 } }) {
                    SCOPED_TRACE(key);
                    EXPECT_EQ(w.settings->value(QString::fromLatin1(key)).toInt(), value);
                    EXPECT_EQ(file.value(QString::fromLatin1(key)).toInt(), value);
                }
            },
            [](StoresWorld &w) { return w.settingsPath(); } },
    };
}

// A file that cannot be read at start is left as it is while the store works on without it; once it can be read,
// the store carries on with its content and what was done meanwhile, the file holds both, nothing is kept under a
// dated name, and the status line said both turns by the file's name.
TEST(UnreadableStoreFiles, ReadableAgainTheFileCarriesOnWithWhatWasDoneMeanwhile)
{
    for (const StoreCase &c : storeCases()) {
        SCOPED_TRACE(c.name);
        eachWay([&c](const Unreadable &way) {
            StoresWorld w;
            ASSERT_TRUE(w.sys.dataFolder.ensureExists());
            const QString path = c.path ? c.path(w) : w.sys.dataFolder.filePath(c.file);
            writeFile(path, c.theirs);
            way.make(path, c.theirs);
            c.build(w);
            c.change(w);
            w.sys.scheduler.advanceBy(1);
            EXPECT_TRUE(w.notices.contains(c.file + u" could not be read; changes wait until it can be"_s))
                << w.notices.join(u" | "_s).toStdString();
            // Left as it is: still what it was made.
            EXPECT_FALSE(QFileInfo(path).isReadable() && QFileInfo(path).isFile());

            way.mend(path, c.theirs);
            w.lookAgain();
            c.check(w);
            EXPECT_TRUE(w.datedCopies().isEmpty()) << w.datedCopies().join(u", "_s).toStdString();
            EXPECT_TRUE(
                w.notices.contains(c.file + u" can be read again; the changes made meanwhile are saved in it"_s))
                << w.notices.join(u" | "_s).toStdString();
        });
    }
}

// A file that becomes unreadable while the program runs held what the program had written: once it can be read
// again, only what changed since that write is added to what it holds then, so no use is counted twice.
TEST(UnreadableStoreFiles, ARefusalMidRunAddsOnlyWhatChangedSinceTheLastWrite)
{
    eachWay([](const Unreadable &way) {
        StoresWorld w;
        ASSERT_TRUE(w.sys.dataFolder.ensureExists());
        const QString path = w.sys.dataFolder.filePath(u"action_usage.json"_s);
        writeFile(path, usageRecords({ { "keyboard_shortcut", 40 } }));
        ActionUsageTracker &usage = w.buildUsage();
        usage.recordUsage(KeyAction::keyboardShortcut);
        usage.recordUsage(KeyAction::keyboardShortcut);
        ASSERT_EQ(QJsonDocument::fromJson(w.bytes(u"action_usage.json"_s))
                      .object()
                      .value(u"keyboard_shortcut"_s)
                      .toObject()
                      .value(u"useCount"_s)
                      .toInteger(),
            42);
        // Someone else's file takes the name, unreadable: the file written in place is looked at before each write.
        way.make(path, usageRecords({ { "keyboard_shortcut", 100 } }));
        for (int i = 0; i < 3; ++i)
            usage.recordUsage(KeyAction::keyboardShortcut);
        EXPECT_EQ(w.notices.count(u"action_usage.json could not be read; changes wait until it can be"_s), 1)
            << w.notices.join(u" | "_s).toStdString();

        way.mend(path, usageRecords({ { "keyboard_shortcut", 100 } }));
        w.lookAgain();
        EXPECT_EQ(usage.useCount(KeyAction::keyboardShortcut), 103);
        EXPECT_EQ(QJsonDocument::fromJson(w.bytes(u"action_usage.json"_s))
                      .object()
                      .value(u"keyboard_shortcut"_s)
                      .toObject()
                      .value(u"useCount"_s)
                      .toInteger(),
            103);
        EXPECT_TRUE(w.datedCopies().isEmpty()) << w.datedCopies().join(u", "_s).toStdString();
    });
}

// Start after start with the files unreadable, each made readable during the run: the counts and the text go on
// growing in the files themselves, and no dated copy piles up. A file that cannot be combined (damaged while it
// could not be read) is kept under a dated name once for its content, however often it is met.
TEST(UnreadableStoreFiles, RepeatedStartsLeaveNoPileOfDatedCopies)
{
    eachWay([](const Unreadable &way) {
        StoresWorld w;
        ASSERT_TRUE(w.sys.dataFolder.ensureExists());
        const QString usagePath = w.sys.dataFolder.filePath(u"action_usage.json"_s);
        const QString textPath = w.sys.dataFolder.filePath(u"scratchpad.txt"_s);
        writeFile(usagePath, usageRecords({ { "keyboard_shortcut", 40 } }));
        writeFile(textPath, "start");
        constexpr int kRuns = 5;
        for (int run = 1; run <= kRuns; ++run) {
            SCOPED_TRACE(run);
            // Damaged meanwhile in the last two runs, the same way each time.
            const QByteArray usageNow = run >= 4 ? QByteArray("{ damaged") : w.bytes(u"action_usage.json"_s);
            const QByteArray textNow = w.bytes(u"scratchpad.txt"_s);
            way.make(usagePath, usageNow);
            way.make(textPath, textNow);
            ActionUsageTracker &usage = w.buildUsage();
            ScratchpadStore &text = w.buildScratchpad();
            (void)text.text();
            usage.recordUsage(KeyAction::keyboardShortcut);
            text.setText(u"run %1"_s.arg(run));
            way.mend(usagePath, usageNow);
            way.mend(textPath, textNow);
            w.lookAgain();
            if (run == 3) {
                EXPECT_EQ(usage.useCount(KeyAction::keyboardShortcut), 43);
            }
            w.scratchpad.reset();
            w.usage.reset();
        }
        QStringList expectedText { u"start"_s };
        for (int run = 1; run <= kRuns; ++run)
            expectedText.append(u"run %1"_s.arg(run));
        EXPECT_EQ(w.bytes(u"scratchpad.txt"_s), expectedText.join(u"\n\n"_s).toUtf8());
        // The damaged file, met twice, is all that was kept; the counts went on from memory.
        EXPECT_EQ(w.datedCopies().size(), 1) << w.datedCopies().join(u", "_s).toStdString();
        EXPECT_EQ(w.sys.dataFolder.bytesOf(w.datedCopies().value(0)), QByteArray("{ damaged"));
    });
}

} // namespace
