#include "DispatchWorld.h"

#include <gtest/gtest.h>

using namespace dispatch;
using namespace Qt::Literals::StringLiterals;

namespace {

// Actions that the other system performs with a key chord of its own, on a desktop that performs them its own
// way, and on one that has no standard way; with another application in front.
TEST(DesktopCommands, TheDesktopsOwnWayOrAStatusInsteadOfTheChord)
{
    using A = KeyAction;
    using C = DesktopCommand;
    const struct {
        A action;
        C command;
        QStringList before;
        QString label;
    } cases[] = {
        { A::desktopLeft, C::desktopLeft, {}, u"Desktop left"_s },
        { A::desktopRight, C::desktopRight, {}, u"Desktop right"_s },
        { A::showDesktop, C::showDesktop, {}, u"Show desktop"_s },
        { A::smartCleanDesk, C::showDesktop, {}, u"Show desktop"_s },
        { A::smartMeetingMute, C::hideOtherWindows, { u"sendSystemKey(7)"_s }, u"Hiding windows"_s },
        { A::appExpose, C::applicationWindows, {}, u"App Exposé"_s },
        { A::missionControl, C::windowOverview, {}, u"Mission Control"_s },
        { A::spotlight, C::search, {}, u"Spotlight"_s },
        { A::dictation, C::dictation, {}, u"Dictation"_s },
        { A::doNotDisturb, C::doNotDisturb, {}, u"Do Not Disturb"_s },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.action).toStdString());
        const QString command = sim::SimWorkspace::commandName(c.command);
        {
            DispatchWorld w;
            w.sys.workspace.setDesktopCommandSupport(c.command, DesktopCommandSupport::native);
            w.executor.execute(c.action);
            w.at(5);
            EXPECT_EQ(w.effects(), c.before + QStringList { u"desktop "_s + command });
        }
        {
            // A test run leaves the desktop alone, as it sends no key.
            DispatchWorld w;
            w.setTestRun(true);
            w.sys.workspace.setDesktopCommandSupport(c.command, DesktopCommandSupport::native);
            w.executor.execute(c.action);
            w.at(5);
            EXPECT_EQ(w.effects(), c.before);
        }
        {
            DispatchWorld w;
            w.sys.workspace.setDesktopCommandSupport(c.command, DesktopCommandSupport::none);
            w.executor.execute(c.action);
            w.at(5);
            EXPECT_EQ(w.effects(),
                c.before + QStringList { u"status "_s + c.label + u" is not available on this desktop"_s });
            EXPECT_TRUE(w.keyEvents().isEmpty());
        }
    }
}

} // namespace
