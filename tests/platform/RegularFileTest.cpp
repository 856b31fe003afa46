#include "Tobrin/platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {
namespace {

using Outcome = RegularFile::Read::Outcome;

constexpr qint64 kLimit = 100;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every kind of thing that can stand where a data file is looked for, against the one reading function: only a
// regular file within the limit is read, nothing else is opened or waited on, and missing is told from refused.
TEST(RegularFile, ReadsOnlyARegularFileWithinTheLimit)
{
    struct Case {
        const char *name;
        // Puts the thing at the path; the folder is given for what it points to.
        std::function<void(const QTemporaryDir &, const QString &)> make;
        Outcome outcome;
        const char *refusal; // a part of the words, for a refused one
    };
    const QByteArray full(kLimit, 'x');
    const auto link = [](const QString &target) {
        return [target](const QTemporaryDir &, const QString &path) { ASSERT_TRUE(QFile::link(target, path)); };
    };
    // A chain of that many links ending at a full file.
    const auto chain = [&](int links) {
        return [&, links](const QTemporaryDir &dir, const QString &path) {
            QString previous = dir.filePath(u"target"_s);
            writeFile(previous, full);
            for (int i = 1; i < links; ++i) {
                const QString next = dir.filePath(u"link%1"_s.arg(i));
                ASSERT_TRUE(QFile::link(previous, next));
                previous = next;
            }
            ASSERT_TRUE(QFile::link(previous, path));
        };
    };
    const std::vector<Case> cases {
        { "a regular file at the limit", [&](const QTemporaryDir &, const QString &path) { writeFile(path, full); },
            Outcome::read, "" },
        { "an empty file", [](const QTemporaryDir &, const QString &path) { writeFile(path, {}); }, Outcome::read, "" },
        { "a link to a regular file",
            [&](const QTemporaryDir &dir, const QString &path) {
                writeFile(dir.filePath(u"target"_s), full);
                ASSERT_TRUE(QFile::link(u"target"_s, path)); // relative, as people make them
            },
            Outcome::read, "" },
        { "as many links as are followed", chain(RegularFile::kMaxLinks), Outcome::read, "" },
        { "nothing there", [](const QTemporaryDir &, const QString &) {}, Outcome::missing, "" },
        { "one byte over the limit", [&](const QTemporaryDir &, const QString &path) { writeFile(path, full + 'x'); },
            Outcome::refused, "larger than 100 bytes" },
        { "a FIFO with no writer",
            [](const QTemporaryDir &, const QString &path) {
                ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            },
            Outcome::refused, "FIFO" },
        { "a link to an endless device", link(u"/dev/zero"_s), Outcome::refused, "device" },
        { "a link to an empty device", link(u"/dev/null"_s), Outcome::refused, "device" },
        { "a folder", [](const QTemporaryDir &, const QString &path) { ASSERT_TRUE(QDir().mkdir(path)); },
            Outcome::refused, "folder" },
        { "a link to nothing", link(u"/nonexistent/mappings.json"_s), Outcome::refused, "missing" },
        { "a link to itself", link(u"file"_s), Outcome::refused, "chain" },
        { "one link more than are followed", chain(RegularFile::kMaxLinks + 1), Outcome::refused, "chain" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"file"_s);
        c.make(dir, path);
        const RegularFile::Read read = RegularFile::load(path, kLimit);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_TRUE(read.refusal.contains(QLatin1StringView(c.refusal))) << read.refusal.toStdString();
        EXPECT_EQ(read.isRefused(), !read.refusal.isEmpty());
        EXPECT_EQ(read.bytes.size(), read.isRead() ? QFileInfo(path).size() : 0);
        // The check without reading agrees with the read.
        EXPECT_EQ(RegularFile::refusal(path, kLimit).value_or(QString()), read.refusal);
    }
}

// A file that grows past the limit between its size being looked at and its end is refused, not cut.
TEST(RegularFile, AFileThatGrowsPastTheLimitWhileReadIsRefused)
{
    // Files under /proc report no size and grow as they are read.
    const RegularFile::Read read = RegularFile::load(u"/proc/self/maps"_s, 16);
    EXPECT_EQ(read.outcome, Outcome::refused);
    EXPECT_TRUE(read.bytes.isEmpty());
}

} // namespace
} // namespace tobrin
