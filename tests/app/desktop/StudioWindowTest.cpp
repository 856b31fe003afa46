/*
 * Tests the studio window around a real MainContentView. One test grabs the window into an image
 * and judges what was drawn by the lightness of sampled pixels. The other clicks the header's
 * settings button, closes the sheet through its presenter and clicks again. In both, the
 * MainWindowWorld is declared before the window, so it is destroyed after the window and content
 * that use it.
 */
#include "Tobrin/app/desktop/StudioWindow.h"

#include "Tobrin/app/settings/widgets/BackgroundSettingsSheet.h"
#include "Tobrin/main_window/widgets/HeaderBar.h"
#include "Tobrin/main_window/widgets/MainContentView.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "common/NamedChild.h"
#include "main_window/MainWindowWorld.h"

#include <QImage>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

TEST(StudioWindow, HoldsTheMainContentAtItsSizesAndDrawsIt)
{
    MainWindowWorld world;
    auto *content = new MainContentView(world.studio);
    desktop::StudioWindow window(content);
    EXPECT_EQ(window.windowTitle(), u"Tobrin — MacBook Air Keyboard Studio"_s);
    EXPECT_EQ(window.objectName(), u"main-studio-window"_s);
    EXPECT_EQ(window.size(), QSize(1260, 800));
    EXPECT_EQ(window.minimumSize(), QSize(1180, 680));
    EXPECT_EQ(window.content(), content);

    const QImage image = window.grab().toImage();
    // The empty space between the header and the settings row shows the dark background.
    EXPECT_LT(image.pixelColor(image.width() / 4, 90).lightnessF(), 0.2f);
    // The header's title is lighter than the background somewhere along its strip.
    bool drawn = false;
    // The scan covers the left third of the image, rows 10 to 49, and stops at the first pixel
    // lighter than 0.6. A fixed point would depend on where the font puts its strokes.
    for (int x = 0; x < image.width() / 3 && !drawn; ++x) {
        for (int y = 10; y < 50 && !drawn; ++y)
            drawn = image.pixelColor(x, y).lightnessF() > 0.6f;
    }
    EXPECT_TRUE(drawn);
    // A picture of the window for a person to look at, when asked for.
    if (const QString path = qEnvironmentVariable("TOBRIN_GRAB_STUDIO"); !path.isEmpty()) {
        EXPECT_TRUE(image.save(path));
    }
}

TEST(StudioWindow, TheSettingsButtonOpensTheSheetAnewEachTime)
{
    MainWindowWorld world;
    auto *content = new MainContentView(world.studio);
    desktop::StudioWindow window(content);
    window.show();

    ChipButton *button = namedChild<ChipButton>(*namedChild<HeaderBar>(*content, u"header"_s), u"settings"_s);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // The QPointer turns null when the sheet is destroyed, so the later check can tell a deleted
    // sheet from a hidden one.
    QPointer<BackgroundSettingsSheet> sheet
        = content->findChild<BackgroundSettingsSheet *>(u"backgroundSettingsSheet"_s);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());

    sheet->presenter().selectTab(SettingsTab::backgroundAndStartup);
    sheet->presenter().close();
    // No event loop runs here, so the sheet's deferred deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sheet);
    EXPECT_FALSE(world.studio.content().showBackgroundSettings());

    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(content->findChild<BackgroundSettingsSheet *>(u"backgroundSettingsSheet"_s));
    // The first sheet was left on the other tab, so finding the keyboard tab shows that no tab
    // choice was carried over.
    EXPECT_EQ(content->findChild<BackgroundSettingsSheet *>(u"backgroundSettingsSheet"_s)->presenter().selectedTab(),
        SettingsTab::keyboardFlexibility);
}

} // namespace
} // namespace tobrin::test
