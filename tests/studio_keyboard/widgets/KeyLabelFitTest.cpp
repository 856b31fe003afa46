// The titles of the catalogue on the narrowest keys that show them, measured in the font they are drawn in.

#include "Tobrin/model/KeyAction.h"
#include "Tobrin/studio_keyboard/KeyStyleResolver.h"
#include "Tobrin/studio_keyboard/KeyboardGeometry.h"
#include "Tobrin/studio_keyboard/widgets/KeyFacePainter.h"
#include "Tobrin/view_kit/widgets/Painting.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;

namespace {

constexpr int kOfferedActions = 62;

struct BoundKey {
    KeyLook look;
    QSizeF size;
};

// The key bound to the action and drawn live, on a keyboard offered the width.
BoundKey bound(QStringView keyId, KeyAction action, double keyboardWidth)
{
    KeyboardGeometry geometry;
    geometry.offerWidth(keyboardWidth);
    const int index = *studioKeyIndex(keyId);
    const QSizeF size = geometry.rect(index).size();
    const KeyState state { .customized = true, .active = true };
    return { KeyStyleResolver::resolve(studioKeys()[static_cast<std::size_t>(index)], state,
                 BoundAction { title(action), icon(action) }, 1.0, size),
        size };
}

} // namespace

TEST(KeyLabelFit, EveryTitleOfTheCatalogueKeepsItsWholeWordsOnTheNarrowestBoundKeys)
{
    // 740 is the keyboard as first made, narrower than the studio window ever shows it (its layout test holds
    // that); 840 the widest.
    for (const double keyboardWidth : { 740.0, 840.0 }) {
        for (const QStringView keyId : { u"RightOption", u"FnGlobe", u"RightCommand", u"caps lock" }) {
            for (int i = 0; i < kOfferedActions; ++i) {
                const KeyAction action = allCases<KeyAction>()[static_cast<std::size_t>(i)];
                SCOPED_TRACE(u"%1 on %2 at %3"_s.arg(title(action), keyId).arg(keyboardWidth).toStdString());
                const BoundKey key = bound(keyId, action, keyboardWidth);
                const std::optional<KeyLabelFit> fit = KeyFacePainter::labelFit(key.look, key.size);
                ASSERT_TRUE(fit);
                // Every word whole, in order, at the floor or larger, each line inside the key.
                EXPECT_FALSE(fit->cut);
                EXPECT_EQ(fit->lines.join(u' '), title(action).simplified());
                EXPECT_GE(fit->scale * key.look.label.size, KeyFacePainter::kLabelFloor - 1e-9);
                QFont font = paint::uiFont({ key.look.label.size * fit->scale, key.look.label.weight, true });
                const QFontMetricsF metrics(font);
                const double room = key.size.width() - (keyId == u"caps lock" ? 13.0 : 2.0 * key.look.legendPadding);
                for (const QString &line : fit->lines)
                    EXPECT_LE(metrics.horizontalAdvance(line), room) << line.toStdString();
                EXPECT_LE(fit->lines.size(), keyId == u"caps lock" ? 2 : 3);
            }
        }
    }
}
