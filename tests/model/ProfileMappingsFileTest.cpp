#include "ProfileStoreFixture.h"
#include "Tobrin/platform/AtomicFile.h"
#include "common/KeptCopies.h"
#include "common/WriteFailures.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using tobrin::test::configured;
using tobrin::test::keptCopies;
using tobrin::test::ProfileStoreFixture;

namespace {

const QString kRestoring = u"[Tobrin] Restoring profile mappings from safety backup: "_s;
const QString kFailedToSave = u"[Tobrin] Failed to save profile mappings: "_s;
const QString kKept = u"[Tobrin] Some profile mappings could not be read as stored; the file as it was is kept as "_s;

bool printedStartingWith(const QStringList &lines, const QString &start)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return line.startsWith(start); });
}

// A sound file with two profiles, an empty one and an entry in the older bare form.
QByteArray goodFile()
{
    ConfiguredAction snippet = configured(KeyAction::textSnippet, u"Kind regards"_s);
    return QJsonDocument(QJsonObject {
                             { u"global"_s,
                                 QJsonObject { { u"F1"_s, writeConfiguredAction(configured(KeyAction::notes)) },
                                     { u"CapsLock"_s, writeConfiguredAction(snippet) } } },
                             { u"safari"_s, QJsonObject { { u"F5"_s, u"new_browser_tab"_s } } },
                             { u"xcode"_s, QJsonObject {} },
                         })
        .toJson(QJsonDocument::Indented);
}

ProfileMappings goodMappings()
{
    return ProfileMappings {
        { u"global"_s,
            { { FKey::f1, configured(KeyAction::notes) },
                { FKey::capsLock, configured(KeyAction::textSnippet, u"Kind regards"_s) } } },
        { u"safari"_s, { { FKey::f5, configured(KeyAction::newBrowserTab) } } },
        { u"xcode"_s, {} },
    };
}

struct FileCase {
    const char *name;
    std::optional<QByteArray> mappings; // none: the file is missing
    std::optional<QByteArray> backup;
    ProfileMappings expected;
    bool restoringPrinted;
    bool rewrittenAtLoad; // both files rewritten from the backup copy
};

} // namespace

TEST(ProfileMappingsFile, DamagedFilesFallBackWithoutLosingTheBackup)
{
    const QByteArray good = goodFile();
    const ProfileMappings fromGood = goodMappings();
    const std::vector<FileCase> cases {
        { "no file at all", std::nullopt, std::nullopt, {}, false, false },
        { "a sound file", good, std::nullopt, fromGood, false, false },
        { "missing file, backup reads", std::nullopt, good, fromGood, true, true },
        { "not JSON", "{\"global\": {\"F1\": ", good, fromGood, true, true },
        { "not JSON, no backup", "garbage", std::nullopt, {}, false, false },
        { "an empty file", "", good, fromGood, true, true },
        { "top level is an array", "[{\"global\": {}}]", good, fromGood, true, true },
        { "a profile that is a number", "{\"global\": {\"F1\": \"notes\"}, \"safari\": 3}", good, fromGood, true,
            true },
        { "a profile that is an array", "{\"global\": []}", good, fromGood, true, true },
        { "unknown key names are dropped",
            "{\"global\": {\"capslock\": \"notes\", \"F20\": \"notes\", \"F2\": \"finder\"}}", good,
            { { u"global"_s, { { FKey::f2, configured(KeyAction::finder) } } } }, false, false },
        { "only unknown key names", "{\"global\": {\"F20\": \"notes\"}}", good, { { u"global"_s, {} } }, false, false },
        { "one entry unreadable",
            "{\"global\": {\"F1\": 7, \"F2\": {\"action\": \"finder\"}}, \"safari\": {\"F3\": null}}", good,
            { { u"global"_s, { { FKey::f2, configured(KeyAction::finder) } } }, { u"safari"_s, {} } }, false, false },
        { "bare names survive the recovery pass", "{\"global\": {\"F1\": \"notes\", \"F2\": true}}", good,
            { { u"global"_s, { { FKey::f1, configured(KeyAction::notes) } } } }, false, false },
        { "an unknown bare name reads as the calculator", "{\"global\": {\"F1\": \"teleport\", \"F2\": []}}", good,
            { { u"global"_s, { { FKey::f1, configured(KeyAction::calculator) } } } }, false, false },
        { "every entry unreadable", "{\"global\": {\"F1\": 1, \"F2\": [\"notes\"]}, \"safari\": {\"F5\": false}}", good,
            fromGood, true, true },
        { "every entry unreadable, backup missing", "{\"global\": {\"F1\": 1}}", std::nullopt, {}, false, false },
        { "both files unreadable", "{\"global\": {\"F1\": 1}}", "[]", {}, true, false },
        { "an empty object", "{}", good, {}, false, false },
    };
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProfileStoreFixture f;
        if (c.mappings)
            f.writeFile(f.mappingsName, *c.mappings);
        if (c.backup)
            f.writeFile(f.backupName, *c.backup);
        f.build();

        EXPECT_EQ(f.store->profileMappings(), c.expected);
        EXPECT_EQ(f.printed().contains(kRestoring + f.sys.dataFolder.filePath(f.backupName)), c.restoringPrinted);
        // A file that could not be read at all is kept as it was, at once, and said so: a hand edit with a typo
        // is never lost to the backup or to an empty set.
        const bool unreadable = c.mappings && !readProfileMappings(*c.mappings);
        // A backup that cannot be read either is kept the same way, so that the next save loses neither.
        const bool backupUnreadable = unreadable && c.backup && !readProfileMappings(*c.backup);
        const QStringList kept = keptCopies(f.sys.dataFolder, u"profiles_mappings"_s);
        const QStringList keptBackup = keptCopies(f.sys.dataFolder, u"profiles_mappings.backup"_s);
        ASSERT_EQ(kept.size(), unreadable ? 1 : 0);
        ASSERT_EQ(keptBackup.size(), backupUnreadable ? 1 : 0);
        if (backupUnreadable) {
            EXPECT_EQ(f.file(kept.at(0)), c.mappings);
            EXPECT_EQ(f.file(keptBackup.at(0)), c.backup);
            // Says what happens, not that the backup is used.
            EXPECT_EQ(f.store->reportedProblems(),
                QStringList {
                    u"Neither the profile mappings nor their backup could be read; the bindings start "
                    u"empty; the damaged files are kept as %1 and %2"_s.arg(
                        f.sys.dataFolder.filePath(kept.at(0)), f.sys.dataFolder.filePath(keptBackup.at(0))) });
        } else if (unreadable) {
            EXPECT_EQ(f.file(kept.at(0)), c.mappings);
            ASSERT_EQ(f.store->reportedProblems().size(), 1);
            EXPECT_TRUE(f.store->reportedProblems().at(0).endsWith(f.sys.dataFolder.filePath(kept.at(0))));
            EXPECT_TRUE(f.store->reportedProblems().at(0).contains(
                c.backup ? u"the backup is used"_s : u"no mappings are loaded"_s));
        }
        EXPECT_FALSE(f.printed().join(u'\n').contains(u"Error reading"_s));
        if (c.rewrittenAtLoad) {
            EXPECT_EQ(readProfileMappings(f.file(f.mappingsName).value_or(QByteArray())), c.expected);
            EXPECT_EQ(f.file(f.backupName), f.file(f.mappingsName));
        } else {
            // Reading alone rewrites nothing.
            EXPECT_EQ(f.file(f.mappingsName), c.mappings);
            EXPECT_EQ(f.file(f.backupName), c.backup);
        }

        // The next edit leaves two equal, readable files holding what was read plus the edit.
        f.store->setConfig(configured(KeyAction::lockScreen), FKey::f12);
        ProfileMappings afterEdit = c.expected;
        afterEdit[u"global"_s].insert_or_assign(FKey::f12, configured(KeyAction::lockScreen));
        EXPECT_EQ(readProfileMappings(f.file(f.mappingsName).value_or(QByteArray())), afterEdit);
        EXPECT_EQ(f.file(f.backupName), f.file(f.mappingsName));
    }
}

TEST(ProfileMappingsFile, AFileThatCannotBeReadIsReportedByName)
{
    ProfileStoreFixture f;
    // A folder in the file's place exists but cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(f.sys.dataFolder.filePath(f.mappingsName)));
    f.writeFile(f.backupName, goodFile());
    f.build();
    ASSERT_GE(f.printed().size(), 2);
    EXPECT_TRUE(
        f.printed().at(0).startsWith(u"[Tobrin] Error reading profile mappings from profiles_mappings.json: "_s));
    EXPECT_EQ(f.printed().at(1), kRestoring + f.sys.dataFolder.filePath(f.backupName));
    EXPECT_EQ(f.store->profileMappings(), goodMappings());
    // Said by its name; the rewrite from the copy waits until the file can be read, and the copy is kept as it was.
    EXPECT_EQ(f.store->reportedProblems().value(0),
        u"profiles_mappings.json could not be read; changes wait until it can be"_s);
    EXPECT_FALSE(printedStartingWith(f.printed(), kFailedToSave));
    EXPECT_TRUE(f.store->isSaveFailing());
    EXPECT_EQ(f.file(f.backupName), goodFile());
}

// A mappings file that is no regular file (a FIFO, a link to a device) is never waited on, is said with its path
// and why, and is left as it is: the next edit replaces neither it nor the backup behind it, and stays in memory.
TEST(ProfileMappingsFile, AFileThatIsNoRegularFileIsLeftAsItIs)
{
    const auto fifo = [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); };
    const auto zero = [](const QString &path) { ASSERT_TRUE(QFile::link(u"/dev/zero"_s, path)); };
    struct Case {
        const char *name;
        std::function<void(const QString &)> makeMappings;
        std::optional<QByteArray> backup;
        ProfileMappings expected;
        QString message; // in the log: %1 the mappings file's path, %2 the backup's kept copy
    };
    const std::vector<Case> cases {
        { "a FIFO, the backup reads", fifo, goodFile(), goodMappings(),
            u"%1 could not be read (it is a FIFO, not a regular file); the backup is used, and the edits made "
            u"meanwhile apply over the file's bindings once it can be read"_s },
        { "a link to an endless device, no backup", zero, std::nullopt, {},
            u"%1 could not be read (it is a device, not a regular file); no mappings are loaded, and the edits made "
            u"meanwhile apply over the file's bindings once it can be read"_s },
        { "a FIFO, the backup damaged", fifo, "[]", {},
            u"%1 could not be read (it is a FIFO, not a regular file); no mappings are loaded (the backup as it was "
            u"is kept as %2), and the edits made meanwhile apply over the file's bindings once it can be read"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProfileStoreFixture f;
        ASSERT_TRUE(f.sys.dataFolder.ensureExists());
        const QString path = f.sys.dataFolder.filePath(f.mappingsName);
        c.makeMappings(path);
        const QFileInfo before(path);
        if (c.backup)
            f.writeFile(f.backupName, *c.backup);
        f.build();

        EXPECT_EQ(f.store->profileMappings(), c.expected);
        const QStringList keptBackup = keptCopies(f.sys.dataFolder, u"profiles_mappings.backup"_s);
        QString message = c.message.arg(path);
        if (message.contains(u"%2"_s)) {
            ASSERT_EQ(keptBackup.size(), 1);
            EXPECT_EQ(f.file(keptBackup.at(0)), c.backup);
            message = message.arg(f.sys.dataFolder.filePath(keptBackup.at(0)));
        }
        ASSERT_FALSE(f.store->reportedNotices().isEmpty());
        // The status line names the file; the log says where it is and why.
        EXPECT_EQ(f.store->reportedNotices().at(0).shown,
            u"profiles_mappings.json could not be read; changes wait until it can be"_s);
        EXPECT_EQ(f.store->reportedNotices().at(0).logged, message);

        f.store->setConfig(configured(KeyAction::lockScreen), FKey::f12);
        EXPECT_TRUE(f.store->isSaveFailing());
        EXPECT_EQ(f.store->actionInEditor(FKey::f12), KeyAction::lockScreen);
        const QFileInfo after(path);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_FALSE(after.isFile() && !after.isSymLink());
        EXPECT_EQ(f.file(f.backupName), c.backup);
    }
}

TEST(ProfileMappingsFile, AFailedSaveKeepsTheBackupAndTheBindingsInMemory)
{
    ProfileStoreFixture f;
    f.writeFile(f.mappingsName, goodFile());
    f.writeFile(f.backupName, goodFile());
    f.build();
    f.sys.dataFolder.setWritesFail(true);
    f.store->setConfig(configured(KeyAction::lockScreen), FKey::f12);
    EXPECT_EQ(f.printed().count(kFailedToSave + u"No space left on device"_s), 1);
    EXPECT_EQ(f.file(f.mappingsName), goodFile());
    EXPECT_EQ(f.file(f.backupName), goodFile());
    EXPECT_EQ(f.store->actionInEditor(FKey::f12), KeyAction::lockScreen);

    f.sys.dataFolder.setWritesFail(false);
    f.store->setConfig(configured(KeyAction::notes), FKey::f11);
    const auto saved = readProfileMappings(f.file(f.mappingsName).value());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->at(u"global"_s).at(FKey::f12).action, KeyAction::lockScreen);
    EXPECT_EQ(f.file(f.backupName), f.file(f.mappingsName));
}

// A save whose backup copy cannot be written says so (the console, and the status line through the signal); the
// mappings file itself is written.
TEST(ProfileMappingsFile, AFailedBackupWriteIsReported)
{
    ProfileStoreFixture f;
    f.writeFile(f.mappingsName, goodFile());
    f.build();
    QStringList reported;
    QObject::connect(f.store.get(), &KeyProfile::problemReported, [&](const QString &text) { reported.append(text); });
    f.sys.dataFolder.setWriteFails(f.backupName, true);
    f.store->setConfig(configured(KeyAction::lockScreen), FKey::f12);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.at(0).startsWith(u"Could not save a copy of the profile mappings ("_s + f.backupName))
        << reported.at(0).toStdString();
    EXPECT_TRUE(f.printed().contains(u"[Tobrin] Failed to save the backup of the profile mappings: "_s + f.backupName
        + u": No space left on device"_s));
    EXPECT_EQ(f.store->reportedProblems(), reported);
    EXPECT_EQ(readProfileMappings(f.file(f.mappingsName).value())->at(u"global"_s).at(FKey::f12).action,
        KeyAction::lockScreen);
}

// A backup that exists but cannot be read is said at start as the mappings file would be, by its name; the edits
// are saved in the mappings file, and in the backup once it can be read (it only ever holds what that file held).
TEST(ProfileMappingsFile, ABackupThatCannotBeReadIsSaidAndWrittenOnceItCanBe)
{
    ProfileStoreFixture f;
    f.writeFile(f.mappingsName, goodFile());
    const QString backupPath = f.sys.dataFolder.filePath(f.backupName);
    ASSERT_TRUE(QDir().mkdir(backupPath));
    f.build();
    EXPECT_EQ(f.store->profileMappings(), goodMappings());
    EXPECT_EQ(f.store->reportedProblems(),
        QStringList { u"profiles_mappings.backup.json could not be read; changes wait until it can be"_s });
    EXPECT_TRUE(f.store->reportedNotices().value(0).logged.startsWith(
        backupPath + u" could not be read (it is a folder, not a file)"_s));

    f.store->setConfig(configured(KeyAction::lockScreen), FKey::f12);
    EXPECT_EQ(f.store->reportedProblems().size(), 1) << "said once";
    EXPECT_EQ(readProfileMappings(f.file(f.mappingsName).value())->at(u"global"_s).at(FKey::f12).action,
        KeyAction::lockScreen);
    EXPECT_TRUE(QFileInfo(backupPath).isDir());

    ASSERT_TRUE(QDir().rmdir(backupPath));
    f.sys.scheduler.advanceBy(std::chrono::duration<double>(KeptFile::kRetryInterval).count() + 0.1);
    EXPECT_EQ(f.file(f.backupName), f.file(f.mappingsName));
    EXPECT_TRUE(keptCopies(f.sys.dataFolder, u"profiles_mappings.backup"_s).isEmpty());
}

// A full disk: the edits and the use they count stay in memory, each failed save has its console line, the status
// line hears of each file once, and the tries meanwhile fail quietly. Once there is room both files take the edits
// at the next try, with no edit after, the status line says so, and a restart finds them.
TEST(ProfileMappingsFile, EditsOnAFullDiskLandOnceThereIsRoom)
{
    ProfileStoreFixture f;
    const QString usageName = ActionUsageTracker::usageFileName.toString();
    f.writeFile(f.mappingsName, goodFile());
    f.writeFile(f.backupName, goodFile());
    f.build();
    const std::optional<QByteArray> usage = f.file(usageName);
    const qint64 uses = f.usage->useCount(KeyAction::lockScreen);
    QStringList told;
    QObject::connect(f.store.get(), &KeyProfile::problemReported, [&](const QString &text) { told.append(text); });
    QObject::connect(
        f.usage.get(), &ActionUsageTracker::problemReported, [&](const QString &text) { told.append(text); });

    f.sys.dataFolder.setWritesFail(true);
    f.store->setConfig(configured(KeyAction::lockScreen), FKey::f12);
    f.store->setConfig(configured(KeyAction::notes), FKey::f11);
    EXPECT_TRUE(f.store->isSaveFailing());
    f.sys.scheduler.advanceBy(60);
    const QString reason = u" (No space left on device); the file keeps its earlier content until it can be written"_s;
    told.sort();
    EXPECT_EQ(told,
        (QStringList { u"Could not save the action usage records"_s + reason,
            u"Could not save the profile mappings"_s + reason }));
    EXPECT_EQ(f.printed().count(kFailedToSave + u"No space left on device"_s), 2);
    EXPECT_EQ(f.file(f.mappingsName), goodFile());
    EXPECT_EQ(f.file(f.backupName), goodFile());
    EXPECT_EQ(f.file(usageName), usage);

    told.clear();
    f.sys.dataFolder.setWritesFail(false);
    f.sys.scheduler.advanceBy(std::chrono::duration<double>(KeptFile::kRetryInterval).count());
    told.sort();
    EXPECT_EQ(told, (QStringList { u"Saved the action usage records again"_s, u"Saved the profile mappings again"_s }));
    EXPECT_FALSE(f.store->isSaveFailing());
    ProfileMappings expected = goodMappings();
    expected[u"global"_s].insert_or_assign(FKey::f12, configured(KeyAction::lockScreen));
    expected[u"global"_s].insert_or_assign(FKey::f11, configured(KeyAction::notes));
    EXPECT_EQ(readProfileMappings(f.file(f.mappingsName).value_or(QByteArray())), expected);
    EXPECT_EQ(f.file(f.backupName), f.file(f.mappingsName));
    const QJsonObject counts = QJsonDocument::fromJson(f.file(usageName).value_or(QByteArray())).object();
    EXPECT_EQ(counts.value(rawValue(KeyAction::lockScreen)).toObject().value(u"useCount"_s).toInteger(), uses + 1);

    f.build();
    EXPECT_EQ(f.store->profileMappings(), expected);
    EXPECT_EQ(f.usage->useCount(KeyAction::lockScreen), uses + 1);
}

// A file read only in part is kept as it was before the first save replaces it. On a full disk neither the copy
// nor the edit is written and the status line hears of it once; once there is room the copy is made first and the
// edit lands after it, with what was read.
TEST(ProfileMappingsFile, OnAFullDiskAFileReadInPartIsKeptBeforeTheEditLands)
{
    ProfileStoreFixture f;
    const QByteArray partly = R"({"global": {"F1": 7, "F2": "finder"}})";
    f.writeFile(f.mappingsName, partly);
    f.build();
    f.sys.dataFolder.setWritesFail(true);
    f.store->setConfig(configured(KeyAction::lockScreen), FKey::f12);
    f.sys.scheduler.advanceBy(60);
    const QString notKept = u"Failed to save profile mappings: the file as it was could not be kept: "_s;
    EXPECT_EQ(f.store->reportedProblems(), QStringList { notKept + u"No space left on device"_s });
    EXPECT_TRUE(keptCopies(f.sys.dataFolder, u"profiles_mappings"_s).isEmpty());
    EXPECT_EQ(f.file(f.mappingsName), partly);

    f.sys.dataFolder.setWritesFail(false);
    f.sys.scheduler.advanceBy(std::chrono::duration<double>(KeptFile::kRetryInterval).count());
    const QStringList kept = keptCopies(f.sys.dataFolder, u"profiles_mappings"_s);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(f.file(kept.at(0)), partly);
    EXPECT_EQ(f.store->reportedProblems().mid(1),
        (QStringList { u"Some profile mappings could not be read as stored; the file as it was is kept as "_s
                + f.sys.dataFolder.filePath(kept.at(0)),
            u"Saved the profile mappings again"_s }));
    EXPECT_EQ(readProfileMappings(f.file(f.mappingsName).value_or(QByteArray())),
        (ProfileMappings { { u"global"_s,
            { { FKey::f2, configured(KeyAction::finder) }, { FKey::f12, configured(KeyAction::lockScreen) } } } }));
}

TEST(ProfileMappingsFile, WritingAndReadingKeepEveryProfileAndEntry)
{
    ProfileMappings mappings = goodMappings();
    ConfiguredAction chain = configured(KeyAction::actionChain);
    ActionChainStep step;
    step.id = QUuid::createUuid();
    step.type = ActionChainStepType::delay;
    step.delayMs = 250;
    chain.chainSteps = { step };
    mappings[u"com.example.Editor"_s] = { { FKey::section, chain }, { FKey::f19, configured(KeyAction::unassigned) } };
    EXPECT_EQ(readProfileMappings(writeProfileMappings(mappings)), mappings);
    EXPECT_EQ(readProfileMappings(writeProfileMappings({})), ProfileMappings {});
}

namespace {

// What reading makes of the text when the JSON reader takes it whole: none unless it is an object whose members
// are all objects, else what reading makes of that document written out compactly. Whether `partly` is set too.
std::pair<std::optional<ProfileMappings>, bool> readAsWholeDocument(const QByteArray &text)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return { std::nullopt, false };
    const QJsonObject top = document.object();
    if (!std::all_of(top.begin(), top.end(), [](const QJsonValueConstRef &value) { return value.isObject(); }))
        return { std::nullopt, false };
    bool partly = false;
    std::optional<ProfileMappings> read = readProfileMappings(document.toJson(QJsonDocument::Compact), &partly);
    return { std::move(read), partly };
}

// `depth` arrays, one in another.
QByteArray nestedArrays(int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); }

} // namespace

// The profiles are read one at a time, yet a text reads as it does when the JSON reader takes it whole: the same
// texts are refused, and what is read is the same, a name given twice keeping its last member.
TEST(ProfileMappingsFile, ReadsATextAsTheJsonReaderTakesItWhole)
{
    const ProfileMappings finder { { u"global"_s, { { FKey::f2, configured(KeyAction::finder) } } } };
    const ProfileMappings notes { { u"global"_s, { { FKey::f1, configured(KeyAction::notes) } } } };
    const struct {
        const char *name;
        QByteArray text;
        std::optional<ProfileMappings> expected;
    } cases[] = {
        { "a byte order mark", "\xef\xbb\xbf{\"global\": {\"F1\": \"notes\"}}", notes },
        { "a byte order mark and an empty object", "\xef\xbb\xbf{}", ProfileMappings {} },
        { "blanks of every kind around everything", " \r\n\t{ \"global\"\t:\r{\"F1\" : \"notes\"\n}\n} \n\t", notes },
        { "an empty object with a blank inside", "{ }", ProfileMappings {} },
        { "nothing but blanks", " \n ", std::nullopt },
        { "something after the object", "{\"global\": {\"F1\": \"notes\"}} x", std::nullopt },
        { "a second object after the object", "{\"global\": {}}{}", std::nullopt },
        { "a comma before the closing brace", "{\"global\": {\"F1\": \"notes\"},}", std::nullopt },
        { "a comma after the opening brace", "{, \"global\": {}}", std::nullopt },
        { "no comma between profiles", "{\"global\": {} \"safari\": {}}", std::nullopt },
        { "no colon after a name", "{\"global\" {}}", std::nullopt },
        { "a name that is not a string", "{global: {}}", std::nullopt },
        { "the top object does not close", "{\"global\": {\"F1\": \"notes\"}", std::nullopt },
        { "a profile does not close", "{\"global\": {\"F1\": \"notes\"", std::nullopt },
        { "brackets that do not pair", "{\"global\": {\"F1\": [\"notes\"}]}", std::nullopt },
        { "a bad value inside a profile", "{\"global\": {\"F1\": nul}}", std::nullopt },
        { "a bad value in a later profile", "{\"global\": {\"F1\": \"notes\"}, \"safari\": {\"F5\": 01}}",
            std::nullopt },
        { "a later profile that is an array", "{\"global\": {\"F1\": \"notes\"}, \"safari\": []}", std::nullopt },
        { "a string that does not close", "{\"global\": {\"F1\": \"notes}}", std::nullopt },
        { "braces and quotes inside strings",
            R"({"global": {"F1": {"action": "text_snippet", "textSnippet": "}{\"][\\"}, "F2": "finder"}})",
            ProfileMappings { { u"global"_s,
                { { FKey::f1, configured(KeyAction::textSnippet, u"}{\"][\\"_s) },
                    { FKey::f2, configured(KeyAction::finder) } } } } },
        { "a name given twice keeps its last profile",
            "{\"global\": {\"F1\": \"notes\"}, \"global\": {\"F2\": \"finder\"}}", finder },
        { "a name given twice, once escaped", R"({"global": {"F1": "notes"}, "gl\u006fbal": {"F2": "finder"}})",
            finder },
        { "a profile given twice, the first not JSON", "{\"global\": {\"F1\": }, \"global\": {\"F2\": \"finder\"}}",
            std::nullopt },
        { "escapes in a name", R"({"com.example.\u00c9diteur\/\"1\"": {}})",
            ProfileMappings { { u"com.example.\u00c9diteur/\"1\""_s, {} } } },
        { "UTF-8 in a name",
            "{\"com.example.\xc3\x89"
            "diteur\": {}}",
            ProfileMappings { { u"com.example.\u00c9diteur"_s, {} } } },
        { "a name that is not UTF-8",
            "{\"com.example.\xc3"
            "diteur\": {}}",
            std::nullopt },
        { "a value that is not UTF-8",
            "{\"global\": {\"F1\": \"not\xff"
            "es\"}}",
            std::nullopt },
        { "a name with an escape the reader refuses", R"({"glob\u00zl": {}})", std::nullopt },
        // The reader takes 1024 levels, the top object and the profile included.
        { "nested as deep as the reader goes",
            "{\"global\": {\"F1\": \"notes\"}, \"deep\": {\"F3\": " + nestedArrays(1022) + "}}",
            ProfileMappings { { u"global"_s, { { FKey::f1, configured(KeyAction::notes) } } }, { u"deep"_s, {} } } },
        { "nested one level deeper",
            "{\"global\": {\"F1\": \"notes\"}, \"deep\": {\"F3\": " + nestedArrays(1023) + "}}", std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool partly = false;
        const std::optional<ProfileMappings> read = readProfileMappings(c.text, &partly);
        EXPECT_EQ(read, c.expected);
        const auto [whole, wholePartly] = readAsWholeDocument(c.text);
        EXPECT_EQ(read, whole);
        EXPECT_EQ(partly, wholePartly);
    }
}

// Damage a file that holds escapes, nesting and several profiles at random: each variant reads as it does when
// the JSON reader takes it whole.
TEST(ProfileMappingsFile, ADamagedTextReadsAsTheJsonReaderTakesItWhole)
{
    const QByteArray sound = R"({
    "global": {"F1": "notes", "F2": {"action": "text_snippet", "textSnippet": "a } \" ] \\ \u00e9 \n"}},
    "safari": {"F5": {"action": "action_chain", "chainSteps": [{"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B",
        "type": "delay", "delayMs": 250}]}, "F6": [1, [2, {"x": null}]]},
    "com.example.\u00c9diteur": {},
    "safari": {"F7": "finder"}
}
)";
    std::mt19937 random(20261215);
    const auto below = [&](qsizetype n) {
        return static_cast<qsizetype>(
            std::uniform_int_distribution<qsizetype>(0, std::max<qsizetype>(n - 1, 0))(random));
    };
    // Bytes that matter to the structure are written in more often than their share.
    const QByteArray structural = "{}[]\",:\\ \n";
    int readVariants = 0;
    for (int variant = 0; variant < 3000; ++variant) {
        QByteArray damaged = sound;
        for (int i = 0, n = 1 + static_cast<int>(below(3)); i < n; ++i) {
            const qsizetype at = below(damaged.size());
            switch (below(3)) {
            case 0:
                damaged.remove(at, 1 + below(4));
                break;
            case 1:
                damaged.insert(at, structural[below(structural.size())]);
                break;
            default:
                damaged[at] = below(2) ? structural[below(structural.size())] : static_cast<char>(below(256));
                break;
            }
        }
        SCOPED_TRACE(testing::Message() << "variant " << variant << ": " << damaged.toStdString());
        bool partly = false;
        const std::optional<ProfileMappings> read = readProfileMappings(damaged, &partly);
        const auto [whole, wholePartly] = readAsWholeDocument(damaged);
        ASSERT_EQ(read, whole);
        ASSERT_EQ(partly, wholePartly);
        readVariants += read ? 1 : 0;
    }
    // Both kinds of outcome are met often.
    EXPECT_GT(readVariants, 300);
    EXPECT_LT(readVariants, 2700);
}

// Damage a sound file at random: loading never crashes, never loses the backup copy and leaves files that read,
// and the first save after it loses nothing of the damaged file that was read.
TEST(ProfileMappingsFile, RandomDamageNeverLosesTheBackup)
{
    const QByteArray good = goodFile();
    const ProfileMappings fromGood = goodMappings();
    // One system for all variants: each writes both files afresh before the store is made.
    ProfileStoreFixture f;
    f.build();
    std::mt19937 random(20240611);
    const auto below = [&](qsizetype n) {
        return static_cast<qsizetype>(
            std::uniform_int_distribution<qsizetype>(0, std::max<qsizetype>(n - 1, 0))(random));
    };
    constexpr int kVariants = 300;
    int lost = 0;
    for (int variant = 0; variant < kVariants; ++variant) {
        QByteArray damaged = good;
        switch (variant % 4) {
        case 0: // truncated
            damaged.truncate(below(good.size()));
            break;
        case 1: // a few bytes flipped
            for (int i = 0, n = 1 + static_cast<int>(below(4)); i < n; ++i) {
                const qsizetype at = below(damaged.size());
                damaged[at] = static_cast<char>(damaged[at] ^ (1 + below(255)));
            }
            break;
        case 2: // a stretch removed
            damaged.remove(below(good.size()), 1 + below(40));
            break;
        default: // a stretch of random bytes written over
            for (qsizetype at = below(good.size()), i = 0, n = 1 + below(12); i < n && at + i < damaged.size(); ++i)
                damaged[at + i] = static_cast<char>(below(256));
            break;
        }
        SCOPED_TRACE(testing::Message() << "variant " << variant << ": " << damaged.toStdString());
        f.store.reset();
        f.writeFile(f.mappingsName, damaged);
        f.writeFile(f.backupName, good);
        f.buildStore();

        const std::optional<ProfileMappings> readable = readProfileMappings(damaged);
        if (readable) {
            // Read as damaged as it is; the copy was not consulted and is untouched.
            EXPECT_EQ(f.store->profileMappings(), *readable);
            EXPECT_EQ(f.file(f.backupName), good);
        } else {
            EXPECT_EQ(f.store->profileMappings(), fromGood);
            EXPECT_EQ(readProfileMappings(f.file(f.backupName).value()), fromGood);
            EXPECT_EQ(f.file(f.mappingsName), f.file(f.backupName));
        }
        // What the next save writes reads back whole.
        EXPECT_EQ(readProfileMappings(writeProfileMappings(f.store->profileMappings())), f.store->profileMappings());

        // The first save replaces a file read in part only after keeping it as it was.
        bool partly = false;
        (void)readProfileMappings(damaged, &partly);
        f.store->resetToDefault(FKey::f12); // saves, and counts no use

        // A file not read at all is kept as it was too, before the backup replaced it.
        const QStringList kept = keptCopies(f.sys.dataFolder, u"profiles_mappings"_s);
        if (!readable || partly) {
            if (kept.size() != 1 || f.file(kept.at(0)) != damaged)
                ++lost;
        } else {
            EXPECT_TRUE(kept.isEmpty());
        }
        for (const QString &name : kept)
            f.sys.dataFolder.remove(name);
    }
    EXPECT_EQ(lost, 0) << "damaged files whose unread part was lost, of " << kVariants;
}

namespace {

// The store and tracker on a real folder, for write failures that only a real file system gives.
struct RealFolderStore {
    sim::SimSystem sys;
    DataFolder folder;
    std::unique_ptr<ActionUsageTracker> usage;
    std::unique_ptr<KeyProfile> store;

    explicit RealFolderStore(const QString &path)
        : folder(path)
    {
    }
    void build()
    {
        usage = std::make_unique<ActionUsageTracker>(sys.settings, folder, sys.console, sys.clock);
        store = std::make_unique<KeyProfile>(sys.settings, folder, sys.console, sys.workspace, *usage);
    }
};

// An edit while writes fail keeps both files and the usage file as they were and says why; no temporary file
// stays; once writes work again the next edit saves both.
void expectFailedSavesKeepEveryFile(
    const QString &folderPath, const std::function<void()> &breakWrites, const std::function<void()> &mendWrites)
{
    RealFolderStore s(folderPath);
    ASSERT_TRUE(s.folder.writeAtomically(ProfileStoreFixture::mappingsName, goodFile()));
    ASSERT_TRUE(s.folder.writeAtomically(ProfileStoreFixture::backupName, goodFile()));
    s.build();
    const std::optional<QByteArray> usage = s.folder.bytesOf(u"action_usage.json"_s);
    ASSERT_TRUE(usage.has_value());

    breakWrites();
    s.store->setConfig(configured(KeyAction::lockScreen), FKey::f12); // also counts a use of the action
    s.folder.flushWrites(); // the edit's writes happen while writes fail
    mendWrites();

    EXPECT_EQ(s.folder.bytesOf(ProfileStoreFixture::mappingsName), goodFile());
    EXPECT_EQ(s.folder.bytesOf(ProfileStoreFixture::backupName), goodFile());
    // The usage file, rewritten in place where it needs no more room, holds the old counts or the new ones whole;
    // only when it was not written does it say so.
    const QByteArray usageNow = s.folder.bytesOf(u"action_usage.json"_s).value_or(QByteArray());
    const bool usageWritten = usageNow != usage;
    const QJsonObject counts = QJsonDocument::fromJson(usageNow).object();
    EXPECT_EQ(counts.value(rawValue(KeyAction::lockScreen)).toObject().value(u"useCount"_s).toInteger(),
        usageWritten ? 6 : 5);
    QStringList printed = s.sys.console.lines();
    if (!usageWritten) {
        ASSERT_FALSE(printed.isEmpty());
        EXPECT_TRUE(printed.takeFirst().startsWith(u"[Tobrin] Failed to save action usage records: "_s));
    }
    ASSERT_EQ(printed.size(), 1) << printed.join(u'\n').toStdString();
    EXPECT_TRUE(printed.at(0).startsWith(kFailedToSave));
    EXPECT_GT(printed.at(0).size(), kFailedToSave.size()); // with the reason
    EXPECT_EQ(QDir(folderPath).entryList(QDir::Files),
        (QStringList { u"action_usage.json"_s, u"profiles_mappings.backup.json"_s, u"profiles_mappings.json"_s }));
    EXPECT_EQ(s.store->actionInEditor(FKey::f12), KeyAction::lockScreen);

    s.store->setConfig(configured(KeyAction::notes), FKey::f11);
    ProfileMappings expected = goodMappings();
    expected[u"global"_s].insert_or_assign(FKey::f12, configured(KeyAction::lockScreen));
    expected[u"global"_s].insert_or_assign(FKey::f11, configured(KeyAction::notes));
    EXPECT_EQ(
        readProfileMappings(s.folder.bytesOf(ProfileStoreFixture::mappingsName).value_or(QByteArray())), expected);
    EXPECT_EQ(s.folder.bytesOf(ProfileStoreFixture::backupName), s.folder.bytesOf(ProfileStoreFixture::mappingsName));
}

} // namespace

TEST(ProfileMappingsFile, AFullFileSystemKeepsBothFilesAndSaysSo)
{
    const test::SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << "A full file system needs a tmpfs mount (" << disk.whyNot().toStdString()
                     << "); AWriteCutOffPartWayKeepsBothFilesAndSaysSo covers the same writes";
    expectFailedSavesKeepEveryFile(
        disk.path() + u"/Tobrin"_s, [&] { disk.fill(); }, [&] { disk.makeRoom(); });
}

TEST(ProfileMappingsFile, AWriteCutOffPartWayKeepsBothFilesAndSaysSo)
{
    QTemporaryDir dir;
    std::optional<test::FileSizeLimit> limit;
    expectFailedSavesKeepEveryFile(
        dir.filePath(u"Tobrin"_s), [&] { limit.emplace(16); }, [&] { limit.reset(); });
}

TEST(ProfileMappingsFile, APartialReadKeepsTheFileAsItWasBeforeTheFirstSave)
{
    const char *const step = R"({"id": "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B", "type": "delay", "delayMs": %1})";
    const struct {
        const char *name;
        QByteArray mappings; // empty: no mappings file, the backup copy below is read
        QByteArray backup;
        const char *keptStem; // null when nothing is left behind
    } cases[] = {
        { "a sound file", goodFile(), goodFile(), nullptr },
        { "fields missing, ids in lower case",
            R"({"global": {"F1": {"action": "notes"}, "F2": {"action": "keyboard_shortcut", "customShortcuts": [
                {"id": "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b", "keyCode": 8}]}}})",
            goodFile(), nullptr },
        { "the largest and smallest delays",
            QByteArray(R"({"global": {"F1": {"action": "action_chain", "chainSteps": [)")
                + QString::fromLatin1(step).arg(u"9223372036854775807"_s).toLatin1() + ", "
                + QString::fromLatin1(step).arg(u"-9223372036854775808"_s).toLatin1() + "]}}}",
            goodFile(), nullptr },
        { "a key name that is no key", R"({"global": {"capslock": "notes", "F2": "finder"}})", goodFile(),
            "profiles_mappings" },
        { "an older action name", R"({"global": {"F1": {"action": "sleep_mac"}}})", goodFile(), "profiles_mappings" },
        { "an entry that cannot be read", R"({"global": {"F1": 7, "F2": "finder"}})", goodFile(), "profiles_mappings" },
        { "a field of another type", R"({"global": {"F1": {"action": "notes", "textSnippet": 5}}})", goodFile(),
            "profiles_mappings" },
        { "a delay beyond 64 bits drops only its own chain",
            QByteArray(R"({"global": {"F2": "finder", "F1": {"action": "action_chain", "chainSteps": [)")
                + QString::fromLatin1(step).arg(u"9223372036854775808"_s).toLatin1() + "]}}}",
            goodFile(), "profiles_mappings" },
        { "a backup copy read in part", {}, R"({"global": {"F20": "notes", "F2": "finder"}})",
            "profiles_mappings.backup" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProfileStoreFixture f;
        if (!c.mappings.isEmpty())
            f.writeFile(f.mappingsName, c.mappings);
        f.writeFile(f.backupName, c.backup);
        f.build();
        const QByteArray read = c.mappings.isEmpty() ? c.backup : c.mappings;
        if (!c.mappings.isEmpty()) {
            // Reading alone writes nothing.
            EXPECT_TRUE(keptCopies(f.sys.dataFolder, u"profiles_mappings"_s).isEmpty());
            EXPECT_EQ(f.file(f.mappingsName), c.mappings);
        }
        ASSERT_EQ(readProfileMappings(read), f.store->profileMappings());

        f.store->setConfig(configured(KeyAction::lockScreen), FKey::f12);
        f.store->setConfig(configured(KeyAction::notes), FKey::f11);
        const QString stem = c.keptStem ? QString::fromLatin1(c.keptStem) : QString();
        const QStringList kept = keptCopies(f.sys.dataFolder, stem.isEmpty() ? u"profiles_mappings"_s : stem);
        if (stem.isEmpty()) {
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_FALSE(printedStartingWith(f.printed(), kKept));
        } else {
            // Kept once, before the first save, and said so with its path.
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(f.file(kept.at(0)), read);
            EXPECT_EQ(f.printed().count(kKept + f.sys.dataFolder.filePath(kept.at(0))), 1);
        }
        // What was read is saved as read, every number in range unchanged.
        ProfileMappings expected = f.store->profileMappings();
        EXPECT_EQ(readProfileMappings(f.file(f.mappingsName).value()), expected);
        EXPECT_EQ(f.file(f.backupName), f.file(f.mappingsName));
        if (c.mappings.contains("9223372036854775807")) {
            EXPECT_TRUE(f.file(f.mappingsName)->contains("\"delayMs\": 9223372036854775807"));
            EXPECT_TRUE(f.file(f.mappingsName)->contains("\"delayMs\": -9223372036854775808"));
        }
    }
}

// A binding's list of shortcuts is read as far as the cap; the rest is dropped, said by key and profile, and kept in
// the dated copy of the file before the first save.
TEST(ProfileMappingsFile, ALongListOfShortcutsIsCutWhereItIsRead)
{
    const auto shortcuts = [](qsizetype count, QStringView display) {
        QJsonArray list;
        for (qsizetype i = 0; i < count; ++i) {
            list.append(QJsonObject { { u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() },
                { u"command"_s, true }, { u"keyCode"_s, 11 }, { u"keyDisplay"_s, display.toString() } });
        }
        return list;
    };
    const auto binding = [](const QJsonArray &list) {
        return QJsonObject { { u"action"_s, u"keyboard_shortcut"_s }, { u"customShortcuts"_s, list } };
    };
    const QJsonArray tooLong = shortcuts(kMaxShortcuts + 500, u"b");
    const QJsonArray atTheCap = shortcuts(kMaxShortcuts, u"c");
    // The same list under a name spelled with an escape: not seen in the text, cut by the reader all the same.
    const QByteArray file
        = QJsonDocument(QJsonObject {
                            { u"global"_s,
                                QJsonObject { { u"F5"_s, binding(tooLong) }, { u"F6"_s, binding(atTheCap) },
                                    { u"F7"_s, u"notes"_s } } },
                            { u"org.example.Editor"_s, QJsonObject { { u"F8"_s, binding(tooLong) } } },
                        })
              .toJson(QJsonDocument::Indented);
    const qsizetype second = file.lastIndexOf("\"customShortcuts\"");
    QByteArray withEscape = file;
    withEscape.replace(second, 17, "\"custom\\u0053hortcuts\"");

    for (const QByteArray &text : { file, withEscape }) {
        SCOPED_TRACE(text == file ? "plain names" : "an escaped name");
        bool partly = false;
        QStringList notes;
        const std::optional<ProfileMappings> read = readProfileMappings(text, &partly, &notes);
        ASSERT_TRUE(read);
        EXPECT_TRUE(partly);
        const ConfiguredAction &f5 = read->at(u"global"_s).at(FKey::f5);
        ASSERT_EQ(f5.customShortcuts.size(), kMaxShortcuts);
        // The first ones, in order.
        EXPECT_EQ(f5.customShortcuts.constLast().id.toString(QUuid::WithoutBraces).toUpper(),
            tooLong.at(kMaxShortcuts - 1).toObject().value(u"id"_s).toString());
        EXPECT_EQ(read->at(u"global"_s).at(FKey::f6).customShortcuts.size(), kMaxShortcuts);
        EXPECT_EQ(read->at(u"global"_s).at(FKey::f7), configured(KeyAction::notes));
        EXPECT_EQ(read->at(u"org.example.Editor"_s).at(FKey::f8).customShortcuts.size(), kMaxShortcuts);
        const QString f5Note = u"F5 of the profile global holds 1500 shortcuts; only the first 1000 are kept"_s;
        const QString f8Note
            = u"F8 of the profile org.example.Editor holds 1500 shortcuts; only the first 1000 are kept"_s;
        EXPECT_TRUE(notes.contains(f5Note)) << notes.join(u'\n').toStdString();
        if (text == file) {
            EXPECT_EQ(notes, QStringList({ f8Note, f5Note }));
        }
    }

    // At start the cut is said, and the file as it was is kept before the first save.
    ProfileStoreFixture f;
    f.writeFile(f.mappingsName, file);
    f.build();
    EXPECT_TRUE(f.store->reportedProblems().contains(
        u"F5 of the profile global holds 1500 shortcuts; only the first 1000 are kept"_s));
    f.store->setConfig(configured(KeyAction::notes), FKey::f12);
    const QStringList kept = keptCopies(f.sys.dataFolder, u"profiles_mappings"_s);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(f.file(kept.at(0)), file);
    EXPECT_EQ(readProfileMappings(f.file(f.mappingsName).value())->at(u"global"_s).at(FKey::f5).customShortcuts.size(),
        kMaxShortcuts);
}

TEST(ProfileMappingsFile, LeftoversOfInterruptedSavesGoAtStartAndTheUsersCopiesStay)
{
    ProfileStoreFixture f;
    f.writeFile(f.mappingsName, goodFile());
    const QStringList leftovers { temporaryFileNameFor(u"profiles_mappings.json"_s),
        temporaryFileNameFor(u"profiles_mappings.backup.json"_s), temporaryFileNameFor(u"action_usage.json"_s) };
    // A person's own copies, and what an earlier version left under names a person could have chosen.
    const QStringList kept { u"profiles_mappings.json.backup"_s, u"profiles_mappings.json.before"_s,
        u"action_usage.json.old123"_s, u"profiles_mappings.json.Ab3xYz"_s, u"notes.txt.Q1w2E3"_s };
    for (const QString &name : leftovers + kept)
        f.writeFile(name, "{\"global\": {");
    f.build();
    for (const QString &name : leftovers)
        EXPECT_FALSE(f.sys.dataFolder.exists(name)) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_TRUE(f.sys.dataFolder.exists(name)) << name.toStdString();
    EXPECT_EQ(f.store->profileMappings(), goodMappings());
}
