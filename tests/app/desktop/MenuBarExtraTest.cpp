/*
 * Checks the tray menu and its icon against an application built in the test. Two tests change
 * state from opposite ends: one sets the key profile and background settings and reads the redrawn
 * menu, the other triggers a menu entry and reads the profile. Entries are found by object name,
 * so the checks don't depend on their position or wording. The icon tests sample rendered pixels
 * instead of comparing with a stored picture.
 */
#include "Tobrin/app/desktop/MenuBarExtra.h"

#include "app/AppWorld.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

// The search is recursive, so an entry inside a submenu is found from the top menu too. An unknown
// id gives null.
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
    // Separators count towards the 14, while a submenu counts once, because actions() lists the
    // top level only.
    EXPECT_EQ(texts.size(), 14);
    EXPECT_EQ(texts.first(), u"Open Tobrin Studio (⌥⌘K)"_s);
    EXPECT_EQ(texts.last(), u"Quit Tobrin"_s);

    QAction *master = actionNamed(menu, u"master"_s);
    ASSERT_TRUE(master);
    EXPECT_TRUE(master->isCheckable());
    EXPECT_TRUE(master->isChecked());

    // Switching the master off redraws the menu: new label, the group entries disabled.
    app.keyProfile.setInterceptionEnabled(false);
    // Looked up again because a redraw may replace the actions, which would leave the earlier
    // pointer dangling.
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
    // wait() reports only signals that arrive while it runs, so this needs the change to come from
    // the event loop, after trigger() has returned.
    ASSERT_TRUE(changed.wait(1000));
    EXPECT_FALSE(app.keyProfile.isOtherKeysEnabled());
    EXPECT_FALSE(actionNamed(extra.menu(), u"otherKeys"_s)->isChecked());
}

TEST(MenuBarExtra, TrayIconIsAKeyboard)
{
    const QIcon icon = desktop::MenuBarExtra::keyboardIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(32, 32).toImage();
    // An opaque plate inside a transparent square.
    EXPECT_GT(image.pixelColor(16, 9).alpha(), 200);
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
}

// On a light and on a dark panel a good part of the icon stands out from the panel, and its keys from the plate.
TEST(MenuBarExtra, TrayIconReadsOnLightAndDarkPanels)
{
    for (const QColor panel : { QColor(242, 242, 242), QColor(255, 255, 255), QColor(43, 43, 43), QColor(0, 0, 0) }) {
        SCOPED_TRACE(panel.name().toStdString());
        // A format without alpha, so the icon's transparent parts show the panel's own colour and
        // count as no contrast.
        QImage shown(22, 22, QImage::Format_RGB32);
        shown.fill(panel);
        QPainter painter(&shown);
        painter.drawPixmap(0, 0, desktop::MenuBarExtra::keyboardPixmap(22));
        painter.end();
        int standingOut = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                standingOut += std::abs(qGray(shown.pixel(x, y)) - qGray(panel.rgb())) > 90 ? 1 : 0;
        }
        // More than 121 of the 484 pixels must differ by over 90 grey levels: below 152 on the 242
        // panel, above 133 on the 43 one.
        EXPECT_GT(standingOut, 22 * 22 / 4);
    }
    // The sample points below belong to the 32-pixel drawing, so changing the size or the key
    // layout means choosing them anew.
    const QImage icon = desktop::MenuBarExtra::keyboardPixmap(32).toImage();
    // A key against the plate around it.
    EXPECT_GT(std::abs(qGray(icon.pixel(6, 9)) - qGray(icon.pixel(9, 6))), 90);
}

// "&" marks no mnemonic: every entry shows its text as written.
TEST(MenuBarExtra, TextsAreShownAsWritten)
{
    AppWorld world;
    auto &app = world.build();
    desktop::MenuBarExtra extra(app.menu);
    QAction *dock = actionNamed(extra.menu(), u"startupDockBehavior"_s);
    ASSERT_TRUE(dock);
    EXPECT_TRUE(QKeySequence::mnemonic(dock->text()).isEmpty());
    // Qt draws "&&" as one ampersand, so the doubling is undone on a copy before comparing.
    EXPECT_EQ(QString(dock->text()).replace(u"&&"_s, u"&"_s), u"Startup & Dock Behavior"_s);
    for (QAction *action : extra.menu().findChildren<QAction *>())
        EXPECT_TRUE(QKeySequence::mnemonic(action->text()).isEmpty()) << action->text().toStdString();
}

} // namespace
} // namespace tobrin::test
