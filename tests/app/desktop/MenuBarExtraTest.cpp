#include "Tobrin/app/desktop/MenuBarExtra.h"

#include "app/AppWorld.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

QAction *actionNamed(QMenu &menu, const QString &id)
{
    for (QAction *action : menu.findChildren<QAction *>()) {
        if (action->objectName() == id)
            return action;
    }
    return nullptr;
}

TEST(MenuBarExtra, DrawsTheMenuFromItsEntries)
{
    AppWorld world;
    auto &app = world.build();
    desktop::MenuBarExtra extra(app.menu);
    QMenu &menu = extra.menu();

    QStringList texts;
    for (QAction *action : menu.actions())
        texts.append(action->isSeparator() ? u"-"_s : action->text());
    EXPECT_EQ(texts.size(), 14);
    EXPECT_EQ(texts.first(), u"Open Tobrin Studio (⌥⌘K)"_s);
    EXPECT_EQ(texts.last(), u"Quit Tobrin"_s);

    QAction *master = actionNamed(menu, u"master"_s);
    ASSERT_TRUE(master);
    EXPECT_TRUE(master->isCheckable());
    EXPECT_TRUE(master->isChecked());

    // Switching the master off redraws the menu: new label, the group entries disabled.
    app.keyProfile.setInterceptionEnabled(false);
    master = actionNamed(menu, u"master"_s);
    ASSERT_TRUE(master);
    EXPECT_EQ(master->text(), u"Master Tobrin: OFF (Apple Defaults)"_s);
    EXPECT_FALSE(actionNamed(menu, u"functionKeys"_s)->isEnabled());

    QAction *submenu = actionNamed(menu, u"startupDockBehavior"_s);
    ASSERT_TRUE(submenu && submenu->menu());
    EXPECT_TRUE(actionNamed(*submenu->menu(), u"dockMode.hideFromDock"_s)->isChecked());
    app.background.setOpenAtStartup(false);
    EXPECT_FALSE(actionNamed(menu, u"startupDockBehavior"_s)->isVisible());
}

TEST(MenuBarExtra, ChoosingAnEntryActsThroughTheMenu)
{
    AppWorld world;
    auto &app = world.build();
    desktop::MenuBarExtra extra(app.menu);
    QSignalSpy changed(&app.keyProfile, &KeyProfile::otherKeysEnabledChanged);
    actionNamed(extra.menu(), u"otherKeys"_s)->trigger();
    ASSERT_TRUE(changed.wait(1000));
    EXPECT_FALSE(app.keyProfile.isOtherKeysEnabled());
    EXPECT_FALSE(actionNamed(extra.menu(), u"otherKeys"_s)->isChecked());
}

TEST(MenuBarExtra, TrayIconIsAKeyboard)
{
    const QIcon icon = desktop::MenuBarExtra::keyboardIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(32, 32).toImage();
    // Opaque body with transparent keys cut out of it.
    EXPECT_GT(image.pixelColor(16, 9).alpha(), 200);
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
}

} // namespace
} // namespace tobrin::test
