/*
 * Checks the ring's six entries, with their titles, icons, default actions and places on a circle
 * of radius 100, and how select() and dismiss() reach the two callbacks given to the presenter.
 */
#include "Tobrin/panels/ActionsRingPresenter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tobrin;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(ActionsRingPresenterTest, SixFixedActionsClockwiseFromStraightUp)
{
    struct Row {
        QString title;
        QString icon;
        KeyAction action;
        QPointF offset;
    };
    // y grows downwards, so straight up is (0, -100), and neighbours stand 60 degrees apart: the
    // second entry is at x = 100 * sin 60 = 86.6 and y = -100 * cos 60 = -50.
    const Row rows[] = {
        { u"Screen Capture"_s, u"camera.viewfinder"_s, KeyAction::screenCapture, { 0, -100 } },
        { u"Calculator"_s, u"function"_s, KeyAction::calculator, { 86.6, -50 } },
        { u"Copy"_s, u"doc.on.doc"_s, KeyAction::copy, { 86.6, 50 } },
        { u"Paste"_s, u"doc.on.clipboard"_s, KeyAction::paste, { 0, 100 } },
        { u"Mute"_s, u"speaker.slash.fill"_s, KeyAction::mute, { -86.6, 50 } },
        { u"Lock Screen"_s, u"lock.fill"_s, KeyAction::lockScreen, { -86.6, -50 } },
    };
    ActionsRingPresenter view({}, {});
    ASSERT_EQ(view.entries().size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const ActionsRingEntry &e = view.entries().at(i);
        EXPECT_EQ(e.title, rows[i].title);
        EXPECT_EQ(e.icon, rows[i].icon);
        // Each is the action with every option at its default: a screen capture takes a region to the clipboard.
        EXPECT_EQ(e.action, ConfiguredAction(rows[i].action));
        // The table rounds 86.6025 to 86.6, hence the tolerance of 0.05; the distance from the
        // centre is not rounded and is held to 1e-9.
        EXPECT_NEAR(e.offset.x(), rows[i].offset.x(), 0.05);
        EXPECT_NEAR(e.offset.y(), rows[i].offset.y(), 0.05);
        EXPECT_NEAR(std::hypot(e.offset.x(), e.offset.y()), 100.0, 1e-9);
    }
    EXPECT_EQ(view.entries().at(0).action.screenCaptureMode, ScreenCaptureMode::region);
    EXPECT_EQ(view.entries().at(0).action.screenCaptureDestination, ScreenCaptureDestination::clipboard);
}

TEST(ActionsRingPresenterTest, ASelectionHandsOverItsActionOnceAndTheCentreOnlyDismisses)
{
    QList<KeyAction> selected;
    int dismissed = 0;
    ActionsRingPresenter view([&](const ConfiguredAction &a) { selected.append(a.action); }, [&] { ++dismissed; });
    view.select(1);
    // Entries run from 0 to 5, so 6 and -1 lie just outside at either end and must select nothing.
    view.select(6);
    view.select(-1);
    EXPECT_EQ(selected, QList<KeyAction> { KeyAction::calculator });
    view.dismiss();
    // The count covers the selections above as well: none of them called the dismiss callback.
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(selected.size(), 1);
}

} // namespace
