#include "Tobrin/platform/KeptFile.h"

#include "Tobrin/platform/sim/SimSystem.h"
#include "common/KeptCopies.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace tobrin {
namespace {

const QString kFile = u"things.json"_s;
const QString kCopy = u"things.backup.json"_s;

struct KeptFileWorld {
    sim::SimSystem sys;
    QStringList notices;
    QList<WriteResult> saves;
    std::optional<KeptFile> file;

    KeptFileWorld()
    {
        file.emplace(
            sys.dataFolder, kFile, u"the things"_s, [this](const QString &text) { notices.append(text); }, 1000ms);
        file->setCopies({ kCopy });
        file->setSaveReport([this](const WriteResult &written) { saves.append(written); });
    }
    std::optional<QByteArray> read(const QString &name) const { return sys.dataFolder.bytesOf(name); }
};

// A copy that cannot be written counts as a failed save: the notice says so once, every save (not every try) is
// reported, and once the copy can be written the next try writes it with the newest content.
TEST(KeptFile, AFailedCopyIsSaidOnceAndTriedAgainWithTheFile)
{
    KeptFileWorld w;
    int changes = 0;
    QObject::connect(&*w.file, &KeptFile::failingChanged, [&] { ++changes; });
    w.sys.dataFolder.setWriteFails(kCopy, true);
    w.file->save("one");
    w.file->save("two");
    w.sys.scheduler.advanceBy(10);
    EXPECT_EQ(w.notices,
        QStringList { u"Could not save a copy of the things (things.backup.json: No space left on device); the copy "
                      u"keeps its earlier content until it can be written"_s });
    ASSERT_EQ(w.saves.size(), 2);
    EXPECT_TRUE(w.saves[1] && !w.saves[1].copyError.isEmpty());
    EXPECT_EQ(w.read(kFile), QByteArray("two"));
    EXPECT_FALSE(w.read(kCopy).has_value());
    EXPECT_TRUE(w.file->failing());

    w.sys.dataFolder.setWriteFails(kCopy, false);
    w.sys.scheduler.advanceBy(1);
    EXPECT_EQ(w.read(kCopy), QByteArray("two"));
    EXPECT_EQ(w.notices.value(1), u"Saved the things again"_s);
    EXPECT_EQ(w.saves.size(), 2);
    EXPECT_FALSE(w.file->failing());
    EXPECT_EQ(changes, 2);
}

// Let go while its saves fail, the file is tried once more at once, its earlier content kept first and its copy
// written after it; nobody is told, as its owner is going.
TEST(KeptFile, LetGoWhileFailingItTriesOnceMoreWholly)
{
    KeptFileWorld w;
    ASSERT_TRUE(w.sys.dataFolder.writeAtomically(kFile, "damaged"));
    int told = 0;
    w.file->keepBeforeReplacing("damaged", [&](const QString &, const WriteResult &) { ++told; });
    w.sys.dataFolder.setWritesFail(true);
    w.file->save("new");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(w.read(kFile), QByteArray("damaged"));
    EXPECT_TRUE(test::keptCopies(w.sys.dataFolder, u"things"_s).isEmpty());

    w.sys.dataFolder.setWritesFail(false);
    w.file.reset();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(w.read(kFile), QByteArray("new"));
    EXPECT_EQ(w.read(kCopy), QByteArray("new"));
    const QStringList dated = test::keptCopies(w.sys.dataFolder, u"things"_s);
    ASSERT_EQ(dated.size(), 1);
    EXPECT_EQ(w.read(dated[0]), QByteArray("damaged"));
    EXPECT_TRUE(w.notices.isEmpty());
}

// A folder stands in the file's place, as something that exists but cannot be read, whoever runs the test.
void standIn(const QString &path)
{
    ASSERT_TRUE(!QFile::exists(path) || QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
}

void putBack(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(QDir().rmdir(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file found unreadable by a write is said once, by its name on the status line (its path and why in the log),
// as something that waits, not as a failed save; the saves meanwhile stay in memory without a try. Once it can be
// read, the owner gets what it holds and what it held at the last write, and its save ends the wait, said too.
TEST(KeptFile, AFileFoundUnreadableByAWriteWaitsAndIsRejoined)
{
    KeptFileWorld w;
    QList<NoticeText> notices;
    w.file->setNotice([&](const NoticeText &text) { notices.append(text); });
    QList<std::pair<std::optional<QByteArray>, QByteArray>> rejoins;
    w.file->setRejoin([&](const std::optional<QByteArray> &now, const QByteArray &base) {
        rejoins.append({ now, base });
        w.file->save(QByteArray(now.value_or(QByteArray()) + "+mine"));
    });
    w.file->save("one");
    const QString path = w.sys.dataFolder.filePath(kFile);
    standIn(path);
    w.file->save("two");
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].shown, u"things.json could not be read; changes wait until it can be"_s);
    EXPECT_TRUE(notices[0].logged.startsWith(path + u" could not be read (it is a folder, not a file)"_s))
        << notices[0].logged.toStdString();
    EXPECT_TRUE(w.file->waitsToBeRead());
    const int tries = w.sys.dataFolder.writesBegun(kFile);
    w.file->save("three");
    w.sys.scheduler.advanceBy(3);
    EXPECT_EQ(w.sys.dataFolder.writesBegun(kFile), tries);
    EXPECT_TRUE(w.file->failing());
    EXPECT_TRUE(rejoins.isEmpty());

    putBack(path, "theirs");
    w.sys.scheduler.advanceBy(1);
    ASSERT_EQ(rejoins.size(), 1);
    EXPECT_EQ(rejoins[0].first, QByteArray("theirs"));
    EXPECT_EQ(rejoins[0].second, QByteArray("one"));
    EXPECT_EQ(w.read(kFile), QByteArray("theirs+mine"));
    EXPECT_EQ(w.read(kCopy), QByteArray("theirs+mine"));
    EXPECT_FALSE(w.file->failing());
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[1].shown, u"things.json can be read again; the changes made meanwhile are saved in it"_s);
    EXPECT_TRUE(test::keptCopies(w.sys.dataFolder, u"things"_s).isEmpty());
}

// A copy that cannot be read is said by its name, once, as the file's own refusal is; the file is written, and the
// copy once it can be read.
TEST(KeptFile, ACopyThatCannotBeReadIsSaidOnceAndWrittenOnceItCanBe)
{
    KeptFileWorld w;
    QList<NoticeText> notices;
    w.file->setNotice([&](const NoticeText &text) { notices.append(text); });
    const QString copyPath = w.sys.dataFolder.filePath(kCopy);
    ASSERT_TRUE(w.sys.dataFolder.ensureExists());
    standIn(copyPath);
    w.file->lookAtCopies();
    w.file->save("one");
    w.file->save("two");
    w.sys.scheduler.advanceBy(3);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].shown, u"things.backup.json could not be read; changes wait until it can be"_s);
    EXPECT_TRUE(notices[0].logged.startsWith(copyPath + u" could not be read (it is a folder, not a file)"_s))
        << notices[0].logged.toStdString();
    EXPECT_EQ(w.read(kFile), QByteArray("two"));

    putBack(copyPath, "older");
    w.sys.scheduler.advanceBy(1);
    EXPECT_EQ(w.read(kCopy), QByteArray("two"));
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[1].shown, u"Saved the things again"_s);
}

} // namespace
} // namespace tobrin
