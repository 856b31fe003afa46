#include "Tobrin/platform/KeptFile.h"

#include "Tobrin/platform/sim/SimSystem.h"
#include "common/KeptCopies.h"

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

} // namespace
} // namespace tobrin
