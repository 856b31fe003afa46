#include "Tobrin/platform/desktop/DesktopEntryResolver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    EXPECT_EQ(resolver.applicationIdOf({}, u"tool"_s, u"Tool"_s), u"my-tool"_s);
}

} // namespace
} // namespace tobrin::desktop
