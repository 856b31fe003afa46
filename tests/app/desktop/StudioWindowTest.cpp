#include "Tobrin/app/desktop/StudioWindow.h"

#include "Tobrin/app/settings/widgets/BackgroundSettingsSheet.h"
#include "Tobrin/engine/ActionExecuting.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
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
        ActionUsageTracker::setShared(&app.usage);
        BackgroundModeManager::setShared(&app.background);
        FnKeyModeHelper::setShared(&app.fnKeyMode);
    }
    ~SharedObjects()
    {
        ActionUsageTracker::setShared(nullptr);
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

class CountingExecutor : public ActionExecuting {
public:
    void execute(const ConfiguredAction &) override { ++runs; }
    int runs = 0;
};

TEST(StudioWindow, ItsKeyRowOpensThePickerForAKeyAndClosesItAgain)
{
    AppWorld world;
    AppWorld::Objects &app = world.build();
    SharedObjects shared(app);
    CountingExecutor executor;
    desktop::StudioWindow window;
    window.offerActionPicker(executor, world.sys.scheduler);
    window.show();
    auto click = [&window](const QString &name) {
        auto *button = window.findChild<QAbstractButton *>(name);
        ASSERT_TRUE(button) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    };

    click(u"key.F5"_s);
    ASSERT_TRUE(window.actionPicker());
    EXPECT_EQ(window.actionPicker()->presenter().key(), FKey::f5);
    EXPECT_TRUE(window.actionPicker()->isVisible());
    // Another key keeps the same picker and its search.
    window.actionPicker()->presenter().setSearchText(u"snap"_s);
    click(u"key.CapsLock"_s);
    EXPECT_EQ(window.actionPicker()->presenter().key(), FKey::capsLock);
    EXPECT_EQ(window.actionPicker()->presenter().searchText(), u"snap"_s);
    // The chosen key again closes it.
    click(u"key.CapsLock"_s);
    EXPECT_FALSE(window.actionPicker());
    EXPECT_FALSE(window.selectedKey());

    // The picker's own close button closes it once its press is over; the next one starts afresh.
    click(u"key.F1"_s);
    window.actionPicker()->presenter().setSearchText(u"snap"_s);
    window.actionPicker()->closeButton().click();
    world.sys.scheduler.runDue();
    EXPECT_FALSE(window.actionPicker());
    click(u"key.F1"_s);
    EXPECT_EQ(window.actionPicker()->presenter().searchText(), QString());
}

} // namespace
} // namespace tobrin::test
