/*
 * Checks the desktop services against real facts: the running test program's own name and paths,
 * and names in a temporary folder that are taken or free.
 */
#include "Tobrin/platform/desktop/DesktopProcessInfo.h"
#include "Tobrin/platform/desktop/DesktopUserFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(DesktopProcessInfo, DescribesThisVeryProcess)
{
    tobrin::desktop::DesktopProcessInfo info;
    EXPECT_EQ(info.processName(), u"tobrin_platform_tests"_s);
    ASSERT_FALSE(info.arguments().isEmpty());
    EXPECT_TRUE(info.arguments().first().endsWith(u"tobrin_platform_tests"_s));
    EXPECT_EQ(info.bundlePath(), QCoreApplication::applicationFilePath());
    EXPECT_EQ(info.bundleIdentifier(), std::optional<QString>(u"com.tobrin.app"_s));
}

TEST(DesktopUserFolders, NameIsTakenByFilesFoldersAndDanglingLinks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    tobrin::desktop::DesktopUserFolders folders;
    const QString file = dir.filePath(u"Screen Shot.png"_s);
    const QString link = dir.filePath(u"link.png"_s);
    EXPECT_FALSE(folders.exists(file));
    QFile(file).open(QIODevice::WriteOnly);
    // gone.png is never made, so the link dangles. QFile::exists follows links and would call this
    // name free, but a new file could not simply take it.
    ASSERT_TRUE(QFile::link(dir.filePath(u"gone.png"_s), link));
    EXPECT_TRUE(folders.exists(file));
    EXPECT_TRUE(folders.exists(link));
    EXPECT_TRUE(folders.exists(dir.path()));
}
