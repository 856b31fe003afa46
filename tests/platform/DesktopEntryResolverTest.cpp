#include "Tobrin/platform/desktop/DesktopEntryResolver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {
namespace {

void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Turns the event loop until the condition holds; false when it does not within two seconds.
bool soon(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(2000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

TEST(DesktopEntryResolver, UserEntriesHideSystemOnesAndNewEntriesAreSeen)
{
    QTemporaryDir user;
    QTemporaryDir system;
    write(system.filePath(u"org.example.Tool.desktop"_s), "[Desktop Entry]\nType=Application\nExec=tool\n");
    write(
        system.filePath(u"vendor/paint.desktop"_s), "[Desktop Entry]\nType=Application\nExec=\"/usr/bin/paint\" %f\n");
    write(system.filePath(u"link.desktop"_s), "[Desktop Entry]\nType=Link\nExec=linked\n");
    DesktopEntryResolver resolver({ user.path(), system.path() });

    struct Case {
        const char *name;
        QString wmName;
        QString wmClass;
        QString expected;
    };
    const Case cases[] = {
        { "the id, any case", u"org.example.tool"_s, u"Tool"_s, u"org.example.Tool"_s },
        { "an entry in a subfolder is named with its folder", u"paint"_s, u"Paint"_s, u"vendor-paint"_s },
        { "the Exec program, any case", u"PAINT"_s, u"Brush"_s, u"vendor-paint"_s },
        { "a link is no application", u"linked"_s, u"Linked"_s, u"Linked"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolver.applicationIdOf({}, c.wmName, c.wmClass), c.expected);
    }
    EXPECT_EQ(resolver.applicationIdOf({ u"org.example.Declared.desktop"_s }, u"tool"_s, u"Tool"_s),
        u"org.example.Declared"_s);
    EXPECT_EQ(resolver.applicationIdOf({}, {}, {}), QString());

    // An entry the user installs later is found, and hides the system's for the same window.
    write(user.filePath(u"my-tool.desktop"_s), "[Desktop Entry]\nType=Application\nExec=x\nStartupWMClass=Tool\n");
    EXPECT_TRUE(soon([&] { return resolver.applicationIdOf({}, u"tool"_s, u"Tool"_s) == u"my-tool"_s; }));
}

// The folders are watched, not looked at on each lookup: a change is seen once the event loop has turned, in a
// folder, a subfolder, a folder made new, and a user folder that did not exist at the first lookup.
TEST(DesktopEntryResolver, SeesChangesToTheFoldersItWatches)
{
    const QByteArray tool = "[Desktop Entry]\nType=Application\nExec=x\nStartupWMClass=Tool\n";
    const QByteArray fresh = "[Desktop Entry]\nType=Application\nExec=y\nStartupWMClass=Fresh\n";
    struct Case {
        const char *name;
        // Changes the user's folder (missing at first) and the system's.
        std::function<void(const QString &user, const QString &system)> change;
        QString wmClass;
        QString before;
        QString after;
    };
    const Case cases[] = {
        { "an entry installed",
            [&](const QString &, const QString &system) { write(system + u"/new.desktop"_s, fresh); }, u"Fresh"_s,
            u"Fresh"_s, u"new"_s },
        { "an entry removed", [](const QString &, const QString &system) { QFile::remove(system + u"/old.desktop"_s); },
            u"Tool"_s, u"old"_s, u"Tool"_s },
        { "an entry in a subfolder",
            [&](const QString &, const QString &system) { write(system + u"/vendor/new.desktop"_s, fresh); },
            u"Fresh"_s, u"Fresh"_s, u"vendor-new"_s },
        { "an entry in a new subfolder",
            [&](const QString &, const QString &system) { write(system + u"/other/new.desktop"_s, fresh); }, u"Fresh"_s,
            u"Fresh"_s, u"other-new"_s },
        { "the user's folder made, its entry first",
            [&](const QString &user, const QString &) { write(user + u"/applications/mine.desktop"_s, tool); },
            u"Tool"_s, u"old"_s, u"mine"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir user;
        QTemporaryDir system;
        write(system.filePath(u"old.desktop"_s), tool);
        write(system.filePath(u"vendor/paint.desktop"_s), "[Desktop Entry]\nType=Application\nExec=paint\n");
        DesktopEntryResolver resolver({ user.filePath(u"applications"_s), system.path() });
        const auto lookUp = [&] { return resolver.applicationIdOf({}, c.wmClass.toLower(), c.wmClass); };
        EXPECT_EQ(lookUp(), c.before);
        c.change(user.path(), system.path());
        // Until the change is announced, a lookup reads nothing.
        EXPECT_EQ(lookUp(), c.before);
        EXPECT_TRUE(soon([&] { return lookUp() == c.after; })) << lookUp().toStdString();
    }
}

} // namespace
} // namespace tobrin::desktop
