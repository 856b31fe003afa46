/*
 * Runs DesktopApplicationShell against real Qt widgets, where the other launch and menu tests use
 * a simulated shell. The shell finds top-level widgets by itself and gives each an id, and the
 * tests then show, hide and close windows through that id. As with all widgets, a QApplication has
 * to exist before a test body runs.
 */
#include "Tobrin/app/desktop/StudioWindow.h"
#include "Tobrin/platform/desktop/DesktopApplicationShell.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {
namespace {

// A window delegate that turns closing into hiding: it orders the window out itself and returns
// false to refuse the close. The counter shows how often it was asked.
struct ClosingHides : ApplicationShell::WindowDelegate {
    explicit ClosingHides(ApplicationShell &target)
        : shell(target)
    {
    }
    bool windowShouldClose(ApplicationShell::WindowId window) override
    {
        ++closeRequests;
        shell.orderOut(window);
        return false;
    }
    void windowWillMiniaturize(ApplicationShell::WindowId) override { }
    void windowDidBecomeKey(ApplicationShell::WindowId) override { }
    void windowDidResignKey(ApplicationShell::WindowId) override { }

    ApplicationShell &shell;
    int closeRequests = 0;
};

TEST(DesktopApplicationShell, ListsOrdinaryWindowsAndPanelsOnly)
{
    DesktopApplicationShell shell;
    auto studio = std::make_unique<StudioWindow>();
    // The Qt::Tool type is what gets this widget listed as a panel. The menu, the dialog and the
    // tooltip below have other window types and must be left out.
    auto panel = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    panel->setWindowTitle(u"Scratchpad"_s);
    auto menu = std::make_unique<QMenu>();
    auto dialog = std::make_unique<QDialog>();
    auto tooltip = std::make_unique<QWidget>(nullptr, Qt::ToolTip);

    QStringList listed;
    for (const ApplicationShell::Window &w : shell.windows())
        listed.append(w.title + (w.isPanel ? u" (panel)"_s : QString()));
    // Sorted so that the comparison does not depend on the order in which the shell lists its
    // windows.
    listed.sort();
    EXPECT_EQ(listed, (QStringList { u"Scratchpad (panel)"_s, u"Tobrin — MacBook Air Keyboard Studio"_s }));
    EXPECT_FALSE(shell.idOf(menu.get()).has_value());
    EXPECT_FALSE(shell.idOf(dialog.get()).has_value());

    // The order, once seen, stays; ids stay with their widgets.
    const QList<ApplicationShell::Window> first = shell.windows();
    const auto id = shell.idOf(studio.get());
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(shell.windows().size(), first.size());
    for (qsizetype i = 0; i < first.size(); ++i)
        EXPECT_EQ(shell.windows()[i].id, first[i].id);
    // Once the widget is destroyed its id must find nothing, rather than lead to a dangling
    // pointer.
    studio.reset();
    EXPECT_FALSE(shell.window(*id).has_value());
}

TEST(DesktopApplicationShell, ClosingAWindowWithADelegateOnlyHidesIt)
{
    DesktopApplicationShell shell;
    StudioWindow studio;
    // The window has an id before it is first shown.
    const auto id = *shell.idOf(&studio);
    ClosingHides delegate(shell);
    shell.setWindowDelegate(id, &delegate);

    shell.makeKeyAndOrderFront(id);
    ASSERT_TRUE(studio.isVisible());
    // QWidget::close() returns false when the close event is ignored, which is how the delegate's
    // refusal comes back to the caller.
    EXPECT_FALSE(studio.close());
    EXPECT_EQ(delegate.closeRequests, 1);
    EXPECT_FALSE(studio.isVisible());
    ASSERT_TRUE(shell.window(id).has_value());

    shell.setWindowVisible(id, true);
    EXPECT_TRUE(shell.window(id)->isVisible);
    shell.orderOut(id);
    EXPECT_FALSE(shell.window(id)->isVisible);
}

TEST(DesktopApplicationShell, StudioSceneIsMadeOnceAndShown)
{
    DesktopApplicationShell shell;
    std::unique_ptr<StudioWindow> made;
    int builds = 0;
    // The builder hands the shell a plain pointer, while ownership stays with made in the test.
    shell.setStudioScene(StudioWindow::sceneId.toString(), [&] {
        ++builds;
        made = std::make_unique<StudioWindow>();
        return made.get();
    });
    shell.openStudioScene();
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->isVisible());
    // Hidden first, so the second call has to show the existing window again. The builder count
    // stays at 1.
    made->hide();
    shell.openStudioScene();
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(made->isVisible());
}

TEST(DesktopApplicationShell, ActivationPolicyIsKeptAsState)
{
    DesktopApplicationShell shell;
    shell.setActivationPolicy(ActivationPolicy::accessory);
    EXPECT_EQ(shell.activationPolicy(), ActivationPolicy::accessory);
}

} // namespace
} // namespace tobrin::desktop
