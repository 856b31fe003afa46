#include "Tobrin/platform/InPlaceFile.h"

#include "Tobrin/platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {
namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A rewrite in place pads shorter content with spaces to the file's length, and leaves longer content to an atomic
// write without touching the file, so that the file is never longer than what it holds; a file replaced or removed
// since is written as it now is, or left to an atomic write.
TEST(InPlaceFile, RewritesOnlyWhatFitsInTheFileAsItIsNow)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"usage.json"_s);
    InPlaceFile file(path);
    EXPECT_FALSE(file.write("{}").has_value()) << "a missing file is left to an atomic write";

    writeFile(path, R"({"a": 100})");
    ASSERT_TRUE(file.write(R"({"a": 7})").value_or(WriteResult { u"none"_s }));
    EXPECT_EQ(contentOf(path), QByteArray(R"({"a": 7})") + "  ");
    ASSERT_TRUE(file.write(R"({"a": 100})").value_or(WriteResult { u"none"_s }));
    EXPECT_EQ(contentOf(path), R"({"a": 100})");
    EXPECT_FALSE(file.write(R"({"a": 12345})").has_value()) << "longer content is left to an atomic write";
    EXPECT_EQ(contentOf(path), R"({"a": 100})");

    // Another program put a new file in its place: that one is written, the old one let go.
    const QString other = dir.filePath(u"other.json"_s);
    writeFile(other, "[ 1, 2, 3, 4, 5, 6 ]");
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    ASSERT_TRUE(file.write("[]").value_or(WriteResult { u"none"_s }));
    EXPECT_EQ(contentOf(path), QByteArray("[]").leftJustified(20, ' '));

    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(file.write("[]").has_value());
    EXPECT_FALSE(QFile::exists(path));
}

// A file an older release left readable by others holds the user's habits: the first write narrows it to the user.
TEST(InPlaceFile, TheFirstWriteMakesTheFilePrivate)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"usage.json"_s);
    writeFile(path, R"({"a": 100})");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    InPlaceFile file(path);
    ASSERT_TRUE(file.write(R"({"a": 101})").value_or(WriteResult { u"none"_s }));
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600U);
    EXPECT_EQ(contentOf(path), R"({"a": 101})");
}

// What is no regular file of the user's own with one name, or would take more than one page's write, is never
// written in place: the atomic write decides. (Root ignores modes: the owner's bits count all the same.)
TEST(InPlaceFile, LeavesLinksSpecialFilesAndLargeContentAlone)
{
    struct Case {
        const char *name;
        std::function<void(const QTemporaryDir &, const QString &)> make;
        QByteArray content;
    };
    const QByteArray page(::sysconf(_SC_PAGESIZE), 'x');
    const Case cases[] = {
        { "a link to a file",
            [](const QTemporaryDir &dir, const QString &path) {
                writeFile(dir.filePath(u"target"_s), "{}");
                ASSERT_TRUE(QFile::link(dir.filePath(u"target"_s), path));
            },
            "[]" },
        { "a FIFO",
            [](const QTemporaryDir &, const QString &path) {
                ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            },
            "[]" },
        { "a folder", [](const QTemporaryDir &dir, const QString &) { ASSERT_TRUE(QDir(dir.path()).mkdir(u"f"_s)); },
            "[]" },
        { "changes that span pages",
            [&page](const QTemporaryDir &, const QString &path) { writeFile(path, page + "x"); }, "[]" },
        { "a file with a second name",
            [](const QTemporaryDir &dir, const QString &path) {
                writeFile(path, "{}");
                ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                              QFile::encodeName(dir.filePath(u"second"_s)).constData()),
                    0);
            },
            "[]" },
        { "a file its owner may not read",
            [](const QTemporaryDir &, const QString &path) {
                writeFile(path, "{}");
                ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
            },
            "[]" },
        { "content larger than a page", [](const QTemporaryDir &, const QString &path) { writeFile(path, "{}"); },
            page + "x" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir dir;
        const QString path = dir.filePath(u"f"_s);
        c.make(dir, path);
        struct stat before { };
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
        InPlaceFile file(path);
        EXPECT_FALSE(file.write(c.content).has_value());
        struct stat after { };
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_size, before.st_size);
    }
}

// Through the folder, a file written at every press reads back as the whole JSON it was given, padded or not, and
// no longer than it: content that outgrows the file replaces it atomically, and the next rewrite in place is made
// in the new file. The first write of a missing file makes it.
TEST(InPlaceFile, AFolderFileWrittenAtEveryPressReadsBackWhole)
{
    const QTemporaryDir dir;
    DataFolder folder(dir.path());
    folder.setWrittenAtEveryPress(u"usage.json"_s);
    for (const QByteArray &json :
        { QByteArray(R"({"long": "a value that is quite long"})"), QByteArray(R"({"a": 1})"), QByteArray(R"({"b": 2})"),
            QByteArray(R"({"long": "a value that is longer than the first"})"), QByteArray(R"({"c": 3})") }) {
        ASSERT_TRUE(folder.writeAtomically(u"usage.json"_s, json));
        const RegularFile::Read read = folder.read(u"usage.json"_s, 4096);
        ASSERT_TRUE(read.isRead());
        EXPECT_EQ(read.bytes.trimmed().size(), json.size());
        QJsonParseError error {};
        EXPECT_EQ(QJsonDocument::fromJson(read.bytes, &error), QJsonDocument::fromJson(json))
            << error.errorString().toStdString();
    }
    folder.syncToDisk(u"usage.json"_s);
    EXPECT_EQ(QFileInfo(folder.filePath(u"usage.json"_s)).permissions() & 0x0077, QFileDevice::Permissions());
}

// Before every write the open file is looked at: one made unreadable, given a second name or removed meanwhile
// gets nothing more, and one another program changed is written whole as the program's content.
TEST(InPlaceFile, LooksAtTheOpenFileBeforeEveryWrite)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"usage.json"_s);
    const QByteArray encodedPath = QFile::encodeName(path);
    InPlaceFile file(path);
    writeFile(path, R"({"a": 100})");
    ASSERT_TRUE(file.write(R"({"a": 101})").value_or(WriteResult { u"none"_s }));

    ASSERT_EQ(::chmod(encodedPath.constData(), 0), 0);
    EXPECT_FALSE(file.write(R"({"a": 102})").has_value()) << "made unreadable";
    ASSERT_EQ(::chmod(encodedPath.constData(), 0600), 0);
    ASSERT_TRUE(file.write(R"({"a": 103})").value_or(WriteResult { u"none"_s }));
    EXPECT_EQ(contentOf(path), R"({"a": 103})");

    const QByteArray second = QFile::encodeName(dir.filePath(u"second.json"_s));
    ASSERT_EQ(::link(encodedPath.constData(), second.constData()), 0);
    EXPECT_FALSE(file.write(R"({"a": 104})").has_value()) << "given a second name";
    ASSERT_EQ(::unlink(second.constData()), 0);

    // Changed by another program to something of the same length: what it holds is written over whole.
    {
        QFile other(path);
        ASSERT_TRUE(other.open(QIODevice::ReadWrite));
        ASSERT_EQ(other.write(R"({"b": 999})"), 10);
    }
    ASSERT_EQ(::utimensat(AT_FDCWD, encodedPath.constData(), nullptr, 0), 0);
    ASSERT_TRUE(file.write(R"({"a": 105})").value_or(WriteResult { u"none"_s }));
    EXPECT_EQ(contentOf(path), R"({"a": 105})");

    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(file.write(R"({"a": 106})").has_value()) << "removed";
}

// A heavy user's file spans pages: a press that changes one record is written in place, in one write within a
// page; a change across a page boundary is left to an atomic write, so the file always holds whole content.
TEST(InPlaceFile, AFileOfManyPagesGetsOnlyItsChangedRecord)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"usage.json"_s);
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    QByteArray content(3 * page, ' ');
    const auto put = [&content](qint64 at, const QByteArray &text) { content.replace(at, text.size(), text); };
    put(0, "[");
    put(page + 100, "1111");
    put(2 * page - 2, "2222");
    put(3 * page - 1, "]");
    writeFile(path, content);
    struct stat before { };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);

    InPlaceFile file(path);
    put(page + 100, "1112");
    ASSERT_TRUE(file.write(content).value_or(WriteResult { u"none"_s }));
    EXPECT_EQ(contentOf(path), content);
    put(2 * page - 2, "2223");
    EXPECT_TRUE(file.write(content).has_value()) << "within its page";
    put(2 * page - 2, "3333");
    EXPECT_FALSE(file.write(content).has_value()) << "across two pages";
    struct stat after { };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

} // namespace
} // namespace tobrin
