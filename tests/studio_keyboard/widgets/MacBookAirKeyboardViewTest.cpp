/*
 * Sends synthetic mouse events to the keyboard view and checks the outcome in the model's
 * selection and hover, the engine's pressed key, the tooltips and the pixels of a grabbed picture.
 * Each test builds its own fixture, so no selection, lit key or simulated time carries over from
 * another. Points to click are worked out from the view's own key rectangles, so the tests follow
 * the layout. Pressed keys go dark by the simulated clock, while the selection's animation has to
 * be run to its end before pixels are read.
 */
#include "Tobrin/studio_keyboard/widgets/MacBookAirKeyboardView.h"

#include "Tobrin/studio_keyboard/KeySelection.h"
#include "Tobrin/studio_keyboard/KeyboardModel.h"
#include "studio_keyboard/TactileWorld.h"

#include <QImage>
#include <QVariantAnimation>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;

namespace {

// The keyboard widget at the studio's width on the simulated system, shown offscreen.
struct KeyboardFixture {
    // Showing the view and handling the pending events delivers its resize, so the key rectangles
    // are laid out for a width of 840 before a test asks for one. The height of 300 is only a
    // start, since the view is expected to fit its own.
    KeyboardFixture()
    {
        view.resize(840, 300);
        view.show();
        QCoreApplication::processEvents();
    }
    int index(QStringView id) const { return *studioKeyIndex(id); }
    QPoint centre(QStringView id) const { return view.keyRect(index(id)).center().toPoint(); }
    void click(QStringView id) { QTest::mouseClick(&view, Qt::LeftButton, {}, centre(id)); }
    // The picture once the selection's spring has come to rest.
    QImage picture()
    {
        // Jumping each animation to its end avoids waiting in real time. Only animations that are
        // children of the view, at whatever depth, are found.
        for (QVariantAnimation *spring : view.findChildren<QVariantAnimation *>())
            spring->setCurrentTime(spring->totalDuration());
        return view.grab().toImage();
    }
    QString pressed() { return world.pressed(); }
    // The face's colour left of the legend, halfway down the key.
    QColor faceColour(const QImage &image, QStringView id) const
    {
        const QRectF rect = view.keyRect(index(id));
        // The point is in widget coordinates but used as a pixel position, which agrees at a
        // device pixel ratio of 1. A key whose left edge is at 100 is sampled at 105.
        return image.pixelColor(QPointF(rect.left() + 5.0, rect.center().y()).toPoint());
    }

    // The order of these members matters: the model is built from the world and the selection, and
    // the view from the model. Members are built in the order of declaration and destroyed in
    // reverse.
    studio::TactileWorld world;
    KeySelection selection;
    // Calling engine() here makes the engine, so by the time the fixture's constructor body runs
    // it already exists, with the settings stored until then.
    KeyboardModel model { world.profile, world.engine(), selection };
    MacBookAirKeyboardView view { model };
};

TEST(MacBookAirKeyboardView, ClickingACustomizableKeySelectsAndLightsItAndClickingAgainLetsGo)
{
    KeyboardFixture f;
    int customizable = 0;
    for (const StudioKey &key : studioKeys()) {
        if (!key.isCustomizable())
            continue;
        SCOPED_TRACE(key.id.toString().toStdString());
        ++customizable;
        f.click(key.id);
        EXPECT_EQ(f.model.selectedKey(), key.fkey);
        EXPECT_EQ(f.pressed(), key.pressId().toString());
        f.click(key.id);
        EXPECT_FALSE(f.model.selectedKey().has_value());
        EXPECT_EQ(f.pressed(), key.pressId().toString()); // the deselecting click lights it too
    }
    // The count shows that the loop really met the customizable keys; with none of them the checks
    // above would pass without testing anything.
    EXPECT_EQ(customizable, kCustomizableKeyCount);
}

TEST(MacBookAirKeyboardView, AStandardKeyOnlyLightsAndTheGapsDoNothing)
{
    KeyboardFixture f;
    // A selection made beforehand gives the clicks something to disturb: neither standard keys nor
    // gaps may clear or move it.
    f.selection.select(FKey::f4);
    for (QStringView id : { u"Q", u"space", u"arrow_up", u"touchID", u"shift_right" }) {
        SCOPED_TRACE(id.toString().toStdString());
        f.click(id);
        EXPECT_EQ(f.pressed(), id.toString());
        EXPECT_EQ(f.model.selectedKey(), FKey::f4);
    }
    // Without moving the simulated time on, the key clicked last would still be lit, and the
    // checks for "none" below could not tell what a click in a gap does.
    f.world.at(1.0); // every key has gone dark again
    ASSERT_EQ(f.pressed(), u"none"_s);

    // Between Q and W, and on the header above the keys: no key.
    const QRectF q = f.view.keyRect(f.index(u"Q"));
    for (const QPointF point : { QPointF(q.right() + 2.0, q.center().y()), QPointF(q.center().x(), 10.0) }) {
        EXPECT_FALSE(f.view.keyAt(point).has_value());
        QTest::mouseClick(&f.view, Qt::LeftButton, {}, point.toPoint());
    }
    EXPECT_EQ(f.pressed(), u"none"_s);
    EXPECT_EQ(f.model.selectedKey(), FKey::f4);

    // A press that starts on one key and ends on another is no click.
    QTest::mousePress(&f.view, Qt::LeftButton, {}, f.centre(u"A"));
    QTest::mouseRelease(&f.view, Qt::LeftButton, {}, f.centre(u"S"));
    EXPECT_EQ(f.pressed(), u"none"_s);
}

TEST(MacBookAirKeyboardView, ThePointerHoversKeysAndTheirTooltipsAreTheModels)
{
    KeyboardFixture f;
    // The row for the space bar expects an empty tooltip, though the key is still hovered like the
    // others.
    const struct {
        QStringView id;
        QString tooltip;
    } rows[] = {
        { u"F5", u"F5 • Customizable Function Key (Click to customize • Turns Mint Teal)"_s },
        { u"Q", u"Q • Standard typing key"_s },
        { u"caps lock", u"Caps Lock • Customizable Key (Click to customize • Turns Mint Teal)"_s },
        { u"arrow_left", u"Arrow key • Standard navigation key"_s },
        { u"space", QString() },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.id.toString().toStdString());
        QTest::mouseMove(&f.view, f.centre(row.id));
        EXPECT_EQ(f.model.hoveredKeyId(), std::optional<QString>(row.id.toString()));
        EXPECT_EQ(f.view.toolTipAt(f.centre(row.id)), row.tooltip);
    }
    // Into a gap: the hover is gone.
    const QRectF q = f.view.keyRect(f.index(u"Q"));
    QTest::mouseMove(&f.view, QPointF(q.right() + 2.0, q.center().y()).toPoint());
    EXPECT_FALSE(f.model.hoveredKeyId().has_value());
}

TEST(MacBookAirKeyboardView, TheSelectedKeysFaceDiffersAndOnlyASelectedFKeyHasACallout)
{
    KeyboardFixture f;
    EXPECT_TRUE(f.view.calloutRect().isEmpty());
    // The unselected face is sampled before the click, as the baseline for F5 itself and for F9
    // later.
    const QColor idle = f.faceColour(f.picture(), u"F5");

    f.click(u"F5");
    const QImage selected = f.picture();
    const QColor face = f.faceColour(selected, u"F5");
    EXPECT_NE(face, idle);
    EXPECT_GT(face.green(), 150); // the mint face
    // A key away from the selected one's glow keeps the idle face.
    EXPECT_EQ(f.faceColour(selected, u"F9"), idle);

    // The callout sits above the key, centred on it, and is mint.
    const QRectF key = f.view.keyRect(f.index(u"F5"));
    const QRectF callout = f.view.calloutRect();
    ASSERT_FALSE(callout.isEmpty());
    EXPECT_NEAR(callout.center().x(), key.center().x(), 0.5);
    EXPECT_LT(callout.top(), key.top());
    const QColor bubble = selected.pixelColor(QPointF(callout.left() + 3.0, callout.top() + 8.0).toPoint());
    EXPECT_GT(bubble.green(), 150);
    // Green alone would also be high in white or light grey; the low red is what marks the bubble
    // as mint.
    EXPECT_LT(bubble.red(), 80);

    // These two can be selected as well but are no F keys, so moving the selection from F5 to them
    // must take the callout away.
    for (QStringView id : { u"caps lock", u"RightOption" }) {
        SCOPED_TRACE(id.toString().toStdString());
        f.click(id);
        EXPECT_TRUE(f.view.calloutRect().isEmpty());
    }
    f.click(u"F12");
    EXPECT_FALSE(f.view.calloutRect().isEmpty());
    f.click(u"F12");
    EXPECT_TRUE(f.view.calloutRect().isEmpty());
}

TEST(MacBookAirKeyboardView, TakesTheWidthItIsGivenAndFitsItsHeight)
{
    KeyboardFixture f;
    EXPECT_DOUBLE_EQ(f.model.geometry().containerWidth(), 840.0);
    EXPECT_DOUBLE_EQ(f.model.geometry().keyHeight(), 39.0);
    EXPECT_EQ(f.view.height(), static_cast<int>(std::ceil(f.model.geometry().chassisRect().height())));
    // Every key lies inside the widget.
    for (int i = 0; i < kStudioKeyCount; ++i)
        EXPECT_TRUE(QRectF(f.view.rect()).contains(f.view.keyRect(i))) << i;
}

} // namespace
