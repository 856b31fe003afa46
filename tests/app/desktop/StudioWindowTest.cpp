#include "Tobrin/app/desktop/StudioWindow.h"

#include "Tobrin/app/settings/widgets/BackgroundSettingsSheet.h"
#include "app/AppWorld.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

// Installs the world's objects as the shared ones for the test's duration.
struct SharedObjects {
    explicit SharedObjects(AppWorld::Objects &app)
    {
        KeyProfile::setShared(&app.keyProfile);
        BackgroundModeManager::setShared(&app.background);
        FnKeyModeHelper::setShared(&app.fnKeyMode);
    }
    ~SharedObjects()
    {
        FnKeyModeHelper::setShared(nullptr);
        BackgroundModeManager::setShared(nullptr);
        KeyProfile::setShared(nullptr);
    }
};

TEST(StudioWindow, ItsSettingsButtonOpensTheSheetAnewEachTime)
{
    AppWorld world;
    AppWorld::Objects &app = world.build();
    SharedObjects shared(app);
    desktop::StudioWindow window;
    window.show();

    auto *button = window.findChild<QAbstractButton *>(u"settingsButton"_s);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QPointer<BackgroundSettingsSheet> sheet = window.findChild<BackgroundSettingsSheet *>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(window.openBackgroundSettings(), sheet.data());

    sheet->presenter().selectTab(SettingsTab::backgroundAndStartup);
    sheet->presenter().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sheet);

    BackgroundSettingsSheet *next = window.openBackgroundSettings();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->presenter().selectedTab(), SettingsTab::keyboardFlexibility);
}

} // namespace
} // namespace tobrin::test
