/*
 * Builds data folders in which a file, a link or the folder itself belongs to a different user,
 * then checks that DataFolder refuses to read or write there. Each entry of a case table lays out
 * one folder as root; expectNothingWritten() records owners, contents and names, tries the
 * operations, and compares again. The table is run twice, first with root as the running user,
 * then in child processes that have dropped to an ordinary uid. The last two tests cover what is
 * allowed: writing through one's own link and making folders below one's own.
 */
#include "Tobrin/platform/OwnFile.h"

#include "Tobrin/platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {
namespace {

// Serves as both uid and gid of the ordinary user. The last test expects the refusal to print it
// as "nobody", so the system's user database must map 65534 to that name.
constexpr uid_t kNobody = 65534;

// The returned array is a temporary: constData() on it is valid within the same call expression
// only, so the pointer must not be stored.
QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

// The assertions leave only this helper when they fail; the caller carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The owner and content of what a path names, its links followed; a dangling path reads as nothing.
struct Seen {
    uid_t owner = 0;
    QByteArray bytes {};
    bool operator==(const Seen &) const = default;
};

// Owner and bytes are compared together, so a file replaced by an identical copy under another uid
// still counts as changed.
Seen seen(const QString &path)
{
    struct stat status { };
    // uid_t(-1) keeps a missing path apart from an empty file of root, which would be owner 0 with
    // no bytes. The missing-file case depends on it: a file made there changes the owner seen.
    if (::stat(encoded(path).constData(), &status) != 0)
        return { .owner = static_cast<uid_t>(-1) };
    // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO. If the open
    // fails, the owner is still reported, with no bytes.
    int fd = ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK);
    QByteArray bytes {};
    if (fd >= 0) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, n);
        ::close(fd);
    }
    return { status.st_uid, bytes };
}

// One situation of a data folder the program runs over as `own`, where `other` is another user: every entry is
// made by root, then given to its owner.
struct Case {
    const char *name;
    // Called while the process is still root, since handing entries to other uids needs that;
    // `own` is the uid the checks run under afterwards.
    std::function<void(const QString &folder, uid_t own, uid_t other)> make;
    // The paths (in the folder or beside it) whose owner and content must not change.
    QStringList watched;
};

void give(const QString &path, uid_t owner)
{
    // lchown changes a link itself, where chown would change its target; the link cases need the
    // two to have different owners.
    ASSERT_EQ(::lchown(encoded(path).constData(), owner, owner == 0 ? 0 : kNobody), 0) << path.toStdString();
}

const std::vector<Case> &cases()
{
    static const std::vector<Case> all {
        { "a file of another user, that anyone may write",
            [](const QString &folder, uid_t own, uid_t other) {
                give(folder, own);
                writeFile(folder + u"/f.json"_s, "{\"theirs\": 1}");
                // The mode is set explicitly because the umask narrows that of a new file. With
                // 0666 the mode bits permit the write, so only ownership can be the reason for
                // refusing.
                ASSERT_EQ(::chmod(encoded(folder + u"/f.json"_s).constData(), 0666), 0);
                give(folder + u"/f.json"_s, other);
            },
            { u"f.json"_s } },
        { "the user's own link to a file of another user",
            [](const QString &folder, uid_t own, uid_t other) {
                give(folder, own);
                writeFile(folder + u"/../theirs.json"_s, "{\"theirs\": 1}");
                ASSERT_EQ(::chmod(encoded(folder + u"/../theirs.json"_s).constData(), 0666), 0);
                give(folder + u"/../theirs.json"_s, other);
                ASSERT_TRUE(QFile::link(folder + u"/../theirs.json"_s, folder + u"/f.json"_s));
                // The link passes an ownership check and its target does not. With root running,
                // f.json is first seen as owner 65534 with "theirs"; replacing the link by a new
                // file would show owner 0 there, while writing through it would show in
                // theirs.json.
                give(folder + u"/f.json"_s, own);
            },
            { u"f.json"_s, u"../theirs.json"_s } },
        { "a link of another user to the user's own file",
            [](const QString &folder, uid_t own, uid_t other) {
                give(folder, own);
                writeFile(folder + u"/mine.json"_s, "{\"mine\": 1}");
                give(folder + u"/mine.json"_s, own);
                ASSERT_TRUE(QFile::link(folder + u"/mine.json"_s, folder + u"/f.json"_s));
                // The reverse: following the link reaches a file of the running user, so only the
                // owner of the link itself gives a reason to refuse.
                give(folder + u"/f.json"_s, other);
            },
            { u"f.json"_s, u"mine.json"_s } },
        { "a missing file in a folder of another user",
            [](const QString &folder, uid_t, uid_t other) {
                ASSERT_EQ(::chmod(encoded(folder).constData(), 0777), 0);
                give(folder, other);
            },
            { u"f.json"_s } },
        { "the user's own file in a folder of another user",
            [](const QString &folder, uid_t own, uid_t other) {
                // The file alone would pass; the refusal has to come from the owner of the folder
                // around it.
                writeFile(folder + u"/f.json"_s, "{\"mine\": 1}");
                give(folder + u"/f.json"_s, own);
                ASSERT_EQ(::chmod(encoded(folder).constData(), 0777), 0);
                give(folder, other);
            },
            { u"f.json"_s } },
    };
    return all;
}

// Nothing of another user is read back, replaced, written in place, appended to or made: each is refused as a file
// that cannot be read, and said so.
void expectNothingWritten(const Case &c, const QString &folderPath)
{
    SCOPED_TRACE(c.name);
    std::map<QString, Seen> before;
    // Recorded before the DataFolder exists, so that a change made by its constructor would show
    // too.
    for (const QString &watched : c.watched)
        before[watched] = seen(folderPath + u'/' + watched);
    // Hidden and System bring in dot files, dangling links and FIFOs, so a leftover temporary file
    // or a new link changes the list.
    const QStringList entriesBefore = QDir(folderPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    DataFolder folder(folderPath);
    folder.setWrittenAtEveryPress(u"f.json"_s);
    const RegularFile::Read read = folder.read(u"f.json"_s, 4096);
    EXPECT_TRUE(read.isRefused());
    EXPECT_TRUE(read.refusal.contains(u"another user"_s)) << read.refusal.toStdString();
    const WriteResult written = folder.writeAtomically(u"f.json"_s, "{\"program\": 2}");
    EXPECT_TRUE(written.heldBack) << written.error.toStdString();
    EXPECT_FALSE(folder.append(u"f.json"_s, "a line\n"));
    // Its effect is judged by the comparisons below: clearing leftovers must not remove entries
    // here either.
    folder.removeInterruptedWrites();

    for (const QString &watched : c.watched)
        EXPECT_EQ(seen(folderPath + u'/' + watched), before[watched]) << watched.toStdString();
    EXPECT_EQ(QDir(folderPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), entriesBefore);
}

// A root run over a user's folder (as `sudo -E` gives it) writes nothing of the user's; an ordinary user's run
// writes nothing of root's, whatever the modes let either do.
TEST(OwnFile, NothingOfAnotherUserIsWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making files of another user needs root";
    for (const bool rootRuns : { true, false }) {
        SCOPED_TRACE(rootRuns ? "root runs over a user's folder" : "a user runs over root's files");
        for (const Case &c : cases()) {
            QTemporaryDir dir;
            // QTemporaryDir makes its folder for the owner alone. Without 0755 the ordinary user
            // could not reach the data folder, and the checks would meet that barrier instead of
            // the ownership rule.
            ASSERT_EQ(::chmod(encoded(dir.path()).constData(), 0755), 0);
            const QString folderPath = dir.filePath(u"data"_s);
            ASSERT_TRUE(QDir().mkdir(folderPath));
            // Root's pass uses own 0 and other 65534; the second pass swaps them.
            const uid_t own = rootRuns ? 0 : kNobody;
            c.make(folderPath, own, rootRuns ? kNobody : 0);
            if (rootRuns) {
                expectNothingWritten(c, folderPath);
                continue;
            }
            // In this style the child starts the test binary again and runs this test up to the
            // statement, instead of continuing from a bare fork.
            GTEST_FLAG_SET(death_test_style, "threadsafe");
            // Dropping root cannot be undone, so it happens in a child. Groups and gid go first,
            // because after the uid changes the process may no longer set them. Failures recorded
            // in the child do not reach the parent, so the exit code carries them: 2 for a failed
            // drop, 1 for a failed check, 0 for success.
            EXPECT_EXIT(
                {
                    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0
                        || ::setresuid(kNobody, kNobody, kNobody) != 0)
                        std::_Exit(2);
                    expectNothingWritten(c, folderPath);
                    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
                },
                ::testing::ExitedWithCode(0), "");
        }
    }
}

// The user's own link to the user's own file is written through, as before.
TEST(OwnFile, TheUsersOwnLinkToTheirOwnFileIsWrittenThrough)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(u"elsewhere.json"_s), "{\"mine\": 1}");
    DataFolder folder(dir.filePath(u"data"_s));
    ASSERT_TRUE(folder.ensureExists());
    ASSERT_TRUE(QFile::link(dir.filePath(u"elsewhere.json"_s), folder.filePath(u"f.json"_s)));
    ASSERT_TRUE(folder.read(u"f.json"_s, 4096).isRead());
    ASSERT_TRUE(folder.writeAtomically(u"f.json"_s, "{\"mine\": 2}"));
    // Replacing f.json itself would leave the old bytes here and turn the link into a regular
    // file; this check and the next rule out both.
    EXPECT_EQ(seen(dir.filePath(u"elsewhere.json"_s)).bytes, "{\"mine\": 2}");
    EXPECT_TRUE(QFileInfo(folder.filePath(u"f.json"_s)).isSymLink());
}

// A folder is made only below one of the user's own.
TEST(OwnFile, AFolderIsMadeOnlyBelowTheUsersOwn)
{
    QTemporaryDir dir;
    EXPECT_TRUE(OwnFile::makeFolder(dir.filePath(u"a/b/c"_s)));
    EXPECT_FALSE(OwnFile::folderRefusal(dir.filePath(u"a/b/c"_s)));
    // Giving a folder away needs root, so an ordinary user's run ends here, passed on the first
    // half.
    if (::geteuid() != 0)
        return;
    ASSERT_TRUE(QDir().mkdir(dir.filePath(u"theirs"_s)));
    give(dir.filePath(u"theirs"_s), kNobody);
    // Root is not stopped by mode bits, so a false result here comes from the ownership check.
    EXPECT_FALSE(OwnFile::makeFolder(dir.filePath(u"theirs/Tobrin"_s)));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"theirs/Tobrin"_s)));
    EXPECT_EQ(OwnFile::folderRefusal(dir.filePath(u"theirs"_s)).value_or(QString()),
        u"its folder belongs to another user (nobody)"_s);
}

} // namespace
} // namespace tobrin
