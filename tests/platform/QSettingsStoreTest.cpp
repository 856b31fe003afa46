#include "Tobrin/platform/desktop/QSettingsStore.h"

#include "common/WriteFailures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {
namespace {

// A settings file that is a FIFO is neither waited on nor replaced: the defaults are used, the notice hears why
// once it is set (the file's name on the status line, its path and why in the log), and a change stays in memory,
// waiting for a file that can be read, without being refused again.
TEST(QSettingsStore, AFifoAsTheFileIsSaidAndLeftAsItIs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"settings.ini"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QList<NoticeText> notices;
    {
        desktop::QSettingsStore store(path);
        EXPECT_FALSE(store.contains(u"any"_s));
        store.setNotice([&notices](const NoticeText &text) { notices.append(text); });
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices[0].shown, u"settings.ini could not be read; changes wait until it can be"_s);
        EXPECT_EQ(notices[0].logged,
            u"%1 could not be read (it is a FIFO, not a regular file); the defaults are used, and the settings "
            u"changed meanwhile apply over the file's once it can be read"_s.arg(path));
        store.setValue(u"Tobrin_SoundEnabled"_s, false);
        store.flush();
        EXPECT_EQ(store.value(u"Tobrin_SoundEnabled"_s), QVariant(false));
        EXPECT_EQ(notices.size(), 1);
    }
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// Every value the program stores, and the strings that an INI file must quote or escape, come back from the file
// as QSettings reads it.
TEST(QSettingsStore, EveryKindOfValueReadsBackThroughQSettings)
{
    QByteArray allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes.append(static_cast<char>(b));
    const struct {
        const char *key;
        QVariant value;
        QVariant readBack; // invalid: the value itself
    } cases[] = {
        { "Tobrin_SoundEnabled", false, u"false"_s },
        { "Tobrin_OtherKeysEnabled", true, u"true"_s },
        { "Tobrin_BacklightLevel", 0.85, u"0.85"_s },
        { "count", 42, u"42"_s },
        { "com.tobrin.actionUsageFilter", u"Recent"_s, {} },
        { "empty", u""_s, {} },
        { "blanks", u"  padded  "_s, {} },
        { "separators", u"a,b;c=d # e"_s, {} },
        { "quotes", u"say \"hi\" \\ back\\slash"_s, {} },
        { "controls", u"line\nnext\ttab\r\u0001abc\u0000f\u007f9"_s, {} },
        { "at", u"@ByteArray(not bytes)"_s, {} },
        { "atVariant", u"@Variant(x)"_s, {} },
        { "unicode", u"caf\u00e9 \U0001F600 \u4e2d\u6587 \u200d"_s, {} },
        { "bytes", allBytes, {} },
        { "jsonBytes", QByteArray(R"([{"id":"A","text":"x, y; z"}])"), {} },
        { "key with/slash and space", u"v"_s, {} },
        { "ключ", u"значение"_s, {} },
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Tobrin/settings.ini"_s);
    {
        desktop::QSettingsStore store(path);
        for (const auto &c : cases)
            store.setValue(QString::fromUtf8(c.key), c.value);
        store.setValue(u"gone"_s, 1);
        store.remove(u"gone"_s);
    }
    const QSettings file(path, QSettings::IniFormat);
    EXPECT_EQ(file.status(), QSettings::NoError);
    EXPECT_FALSE(file.contains(u"gone"_s));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const QVariant expected = c.readBack.isValid() ? c.readBack : c.value;
        EXPECT_EQ(file.value(QString::fromUtf8(c.key)), expected);
    }
    EXPECT_EQ(
        QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions {});

    // The store reads its own file as QSettings does.
    const desktop::QSettingsStore again(path);
    EXPECT_EQ(again.value(u"bytes"_s), QVariant(allBytes));
    EXPECT_FALSE(again.boolValue(u"Tobrin_SoundEnabled"_s, true));
    EXPECT_DOUBLE_EQ(again.doubleValue(u"Tobrin_BacklightLevel"_s, 0), 0.85);
}

bool waitFor(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A full disk: the change stays in memory, the file keeps its earlier content whole, the user hears of it once,
// and the change reaches the file once space returns, without another change.
void expectFailedWritesKeepTheFile(
    const QString &folder, const std::function<void()> &fail, const std::function<void()> &recover)
{
    const QString path = folder + u"/settings.ini"_s;
    QStringList notices;
    desktop::QSettingsStore store(
        path, [&](const QString &notice) { notices.append(notice); }, std::chrono::milliseconds(20));
    store.setValue(u"Tobrin_OpenAtStartup"_s, false);
    store.setValue(u"Tobrin_BackgroundBehavior"_s, u"menuBarOnly"_s);
    store.flush();
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray stored = original.readAll();
    original.close();
    ASSERT_FALSE(stored.isEmpty());

    fail();
    store.setValue(u"Tobrin_BackgroundBehavior"_s, QString(20000, u'x'));
    store.setValue(u"Tobrin_SoundEnabled"_s, false);
    ASSERT_TRUE(waitFor([&] { return !notices.isEmpty(); }));
    EXPECT_TRUE(notices.first().startsWith(u"Could not save the settings"_s)) << notices.first().toStdString();
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), stored);
    kept.close();
    EXPECT_EQ(store.stringValue(u"Tobrin_BackgroundBehavior"_s), QString(20000, u'x'));

    recover();
    ASSERT_TRUE(waitFor([&] { return notices.size() == 2; }));
    EXPECT_EQ(notices.at(1), u"Saved the settings again"_s);
    const QSettings file(path, QSettings::IniFormat);
    EXPECT_EQ(file.value(u"Tobrin_OpenAtStartup"_s), u"false"_s);
    EXPECT_EQ(file.value(u"Tobrin_SoundEnabled"_s), u"false"_s);
    EXPECT_EQ(file.value(u"Tobrin_BackgroundBehavior"_s), QString(20000, u'x'));
}

TEST(QSettingsStore, AFullFileSystemKeepsTheFileAndSaysSo)
{
    const test::SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << "A full file system needs a tmpfs mount (" << disk.whyNot().toStdString()
                     << "); AWriteCutOffPartWayKeepsTheFileAndSaysSo covers the same writes";
    expectFailedWritesKeepTheFile(
        disk.path(), [&] { disk.fill(); }, [&] { disk.makeRoom(); });
}

TEST(QSettingsStore, AWriteCutOffPartWayKeepsTheFileAndSaysSo)
{
    QTemporaryDir dir;
    std::optional<test::FileSizeLimit> limit;
    expectFailedWritesKeepTheFile(
        dir.path(), [&] { limit.emplace(64); }, [&] { limit.reset(); });
}

} // namespace
} // namespace tobrin
