/*
 * Checks the built-in application profiles against a written-out table, and then which profiles
 * count as the same. Equality covers id, name, bundle identifier and icon together, and a QSet
 * shows that hashing agrees with it.
 */
#include "Tobrin/model/AppProfile.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tobrin;
using namespace Qt::Literals::StringLiterals;

// The table fixes the order as well as the content, so inserting or moving a preset means changing
// it here too.
TEST(AppProfile, PresetsAreTheFiveBuiltInProfilesGlobalFirst)
{
    const struct {
        const AppProfile &profile;
        QString id, name;
        std::optional<QString> bundle;
        QString icon;
    } expected[] = {
        { AppProfile::global(), u"global"_s, u"All Applications"_s, std::nullopt, u"globe"_s },
        { AppProfile::safari(), u"safari"_s, u"Safari"_s, u"com.apple.Safari"_s, u"safari.fill"_s },
        { AppProfile::xcode(), u"xcode"_s, u"Xcode"_s, u"com.apple.dt.Xcode"_s, u"hammer.fill"_s },
        { AppProfile::terminal(), u"terminal"_s, u"Terminal"_s, u"com.apple.Terminal"_s, u"terminal.fill"_s },
        { AppProfile::finder(), u"finder"_s, u"Finder"_s, u"com.apple.finder"_s, u"folder.fill"_s },
    };
    const QList<AppProfile> &presets = AppProfile::presets();
    // Stops the test on another size, because the loop indexes the five-row table by preset
    // position.
    ASSERT_EQ(presets.size(), 5);
    for (qsizetype i = 0; i < presets.size(); ++i) {
        SCOPED_TRACE(expected[i].id.toStdString());
        EXPECT_EQ(presets[i], expected[i].profile);
        EXPECT_EQ(presets[i].id(), expected[i].id);
        EXPECT_EQ(presets[i].name(), expected[i].name);
        EXPECT_EQ(presets[i].bundleIdentifier(), expected[i].bundle);
        EXPECT_EQ(presets[i].iconName(), expected[i].icon);
    }
    // The same instance every time.
    EXPECT_EQ(&AppProfile::global(), &AppProfile::global());
}

// Each variant differs from its preset in one field: id, name or bundle identifier.
TEST(AppProfile, EqualityAndHashTakeAllFourFields)
{
    const AppProfile added(u"com.apple.Terminal"_s, u"Terminal"_s, u"com.apple.Terminal"_s, u"terminal.fill"_s);
    EXPECT_NE(added, AppProfile::terminal());
    EXPECT_EQ(added.bundleIdentifier(), AppProfile::terminal().bundleIdentifier());

    const AppProfile renamed(u"safari"_s, u"Safari Web"_s, u"com.apple.Safari"_s, u"safari.fill"_s);
    EXPECT_NE(renamed, AppProfile::safari());
    // An absent bundle identifier differs from an empty one.
    const AppProfile emptyBundle(u"global"_s, u"All Applications"_s, u""_s, u"globe"_s);
    EXPECT_NE(emptyBundle, AppProfile::global());

    QSet<AppProfile> set;
    for (const AppProfile &p : AppProfile::presets())
        set.insert(p);
    set.insert(added);
    set.insert(renamed);
    set.insert(emptyBundle);
    set.insert(AppProfile(u"xcode"_s, u"Xcode"_s, u"com.apple.dt.Xcode"_s, u"hammer.fill"_s)); // equal to a preset
    // Five presets and three variants make eight; the ninth insert equals a preset and adds
    // nothing.
    EXPECT_EQ(set.size(), 8);
    EXPECT_TRUE(set.contains(AppProfile::xcode()));
}
