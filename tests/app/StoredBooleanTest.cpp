#include "AppWorld.h"
#include "Tobrin/model/Settings.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

// One rule for every stored Boolean, whoever reads it: a value with no Boolean reading is the setting's default.
TEST(StoredBoolean, AValueWithNoBooleanReadingIsTheDefault)
{
    struct Case {
        const char *name;
        QVariant stored; // invalid: nothing stored
        bool expected;
    };
    const Case cases[] = {
        { "nothing stored", QVariant(), true },
        { "false", false, false },
        { "true", true, true },
        { "false as text", u"false"_s, false },
        { "true as text", u"true"_s, true },
        { "zero", 0, false },
        { "maybe", u"maybe"_s, true },
        { "empty text", u""_s, true },
        { "a list", QStringList { u"no"_s }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppWorld world;
        for (const SettingInfo &info : kAllSettings) {
            if (info.type == SettingType::boolean && c.stored.isValid())
                world.sys.settings.setValue(info.key.toString(), c.stored);
        }
        for (const BoolSetting &s : { setting::interceptionEnabled, setting::functionKeysEnabled,
                 setting::otherKeysEnabled, setting::openAtStartup, setting::legacyBackgroundMode })
            EXPECT_EQ(readSetting(world.sys.settings, s), c.expected) << s.key.toString().toStdString();
        auto &app = world.build();
        // The master switch and "Open at Startup" read it alike.
        EXPECT_EQ(app.keyProfile.isInterceptionEnabled(), c.expected);
        EXPECT_EQ(app.keyProfile.isFunctionKeysEnabled(), c.expected);
        EXPECT_EQ(app.keyProfile.isOtherKeysEnabled(), c.expected);
        EXPECT_EQ(app.background.openAtStartup(), c.expected);
    }
}

} // namespace
} // namespace tobrin::test
