/*
 * Checks the symbol table from both sides: names that the model's keys, actions and preset
 * profiles hand out must be known, and names outside the table must yield the fallback codepoint.
 */
#include "Tobrin/view_kit/Symbols.h"

#include "Tobrin/model/AppProfile.h"
#include "Tobrin/model/FKey.h"
#include "Tobrin/model/KeyAction.h"

#include <gtest/gtest.h>

using namespace tobrin;
using namespace Qt::Literals::StringLiterals;

namespace {

// Every symbol the model names has a glyph of its own, so the views never fall back for the program's own data.
TEST(Symbols, EverySymbolOfKeysActionsAndProfilesIsKnown)
{
    // The names are gathered first and checked in one loop, so a failure prints the missing name
    // and the rest are still checked.
    QStringList names;
    for (FKey key : allCases<FKey>())
        names.append(defaultIcon(key));
    for (KeyAction action : allCases<KeyAction>())
        names.append(icon(action));
    for (const AppProfile &profile : AppProfile::presets())
        names.append(profile.iconName());
    for (const QString &name : names)
        EXPECT_TRUE(symbols::isKnown(name)) << name.toStdString();
}

TEST(Symbols, UnknownNamesGetTheFallbackGlyph)
{
    EXPECT_EQ(symbols::materialCodepoint(u"gearshape.fill"), char32_t(0xe8b8));
    EXPECT_EQ(symbols::materialCodepoint(u"xmark"), char32_t(0xe5cd));
    // Lookup is by the exact name: a shared beginning or a different capital letter does not
    // match.
    for (QStringView name : { u"", u"gearshape.circle", u"Gearshape.fill", u"no.such.symbol" }) {
        EXPECT_FALSE(symbols::isKnown(name)) << name.toString().toStdString();
        EXPECT_EQ(symbols::materialCodepoint(name), symbols::kFallbackCodepoint);
    }
    EXPECT_TRUE(symbols::knownNames().contains(u"slider.horizontal.3"_s));
}

} // namespace
