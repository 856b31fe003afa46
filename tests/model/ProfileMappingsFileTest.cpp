#include "ProfileStoreFixture.h"

#include <QDir>

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using tobrin::test::configured;
using tobrin::test::ProfileStoreFixture;

namespace {

const QString kRestoring = u"[Tobrin] Restoring profile mappings from safety backup: "_s;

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
    // The rewrite from the copy cannot replace the folder: reported, and the copy is kept as it was.
    EXPECT_TRUE(f.printed().contains(u"[Tobrin] Failed to save profile mappings: the file could not be written"_s));
    EXPECT_EQ(f.file(f.backupName), goodFile());
}

TEST(ProfileMappingsFile, AFailedSaveKeepsTheBackupAndTheBindingsInMemory)
{
    ProfileStoreFixture f;
    f.writeFile(f.mappingsName, goodFile());
    f.writeFile(f.backupName, goodFile());
    f.build();
    f.sys.dataFolder.setWritesFail(true);
    f.store->setConfig(configured(KeyAction::lockScreen), FKey::f12);
    EXPECT_EQ(f.printed().count(u"[Tobrin] Failed to save profile mappings: the file could not be written"_s), 1);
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

// Damage a sound file at random: loading never crashes, never loses the backup copy and leaves files that read.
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
    for (int variant = 0; variant < 300; ++variant) {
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
    }
}
