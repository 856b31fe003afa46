#include "Tobrin/platform/desktop/DesktopApplicationShell.h"

#include "XDesktop.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using namespace xdesktop;

namespace {

// On the window system, the shell tells its observers when the program gets the keyboard and when another
// application takes it, once each time, however Qt's state steps on from there.
TEST(X11DesktopApplicationShell, ObserversHearAnotherApplicationTakeTheKeyboardAndGiveItBack)
{
    if (!hasTestDisplay())
        GTEST_SKIP() << qPrintable(skipReason());
    desktop::DesktopApplicationShell shell;
    QStringList heard;
    shell.addActivationObserver([&heard] { heard.append(u"active"_s); });
    const ApplicationShell::ObserverId deactivation
        = shell.addDeactivationObserver([&heard] { heard.append(u"inactive"_s); });

    QWidget window;
    window.setWindowTitle(u"tobrin-shell-window"_s);
    window.resize(200, 100);
    window.show();
    const auto activateOwn = [&] { return activateOwnWindow(window) && eventually([&] { return shell.isActive(); }); };
    ASSERT_TRUE(activateOwn());
    KeyWatcher other(u"tobrin-xev-shell"_s);
    ASSERT_TRUE(other.isReady()) << "xev did not open its window";
    ASSERT_TRUE(other.activate());
    EXPECT_TRUE(eventually([&] { return !shell.isActive() && heard.size() == 2; })) << heard.join(u' ').toStdString();
    settle(300);
    EXPECT_EQ(heard, QStringList({ u"active"_s, u"inactive"_s }));

    ASSERT_TRUE(activateOwn());
    shell.removeDeactivationObserver(deactivation);
    ASSERT_TRUE(other.activate());
    EXPECT_TRUE(eventually([&] { return !shell.isActive(); }));
    settle(300);
    EXPECT_EQ(heard, QStringList({ u"active"_s, u"inactive"_s, u"active"_s }));
}

} // namespace
