#include "Tobrin/platform/x11/X11Keyboard.h"

#include "Tobrin/model/FKey.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tobrin;
using tobrin::x11::X11Keyboard;

namespace {

TEST(X11KeyTable, EachCodeAndKeyNameHasOneRow)
{
    QSet<std::uint16_t> codes;
    QSet<QByteArray> names;
    for (const x11::KeyRow &row : X11Keyboard::keyRows()) {
        SCOPED_TRACE(row.macKeyCode);
        EXPECT_FALSE(codes.contains(row.macKeyCode));
        EXPECT_FALSE(names.contains(row.xkbName));
        // XKB key names have at most four characters.
        EXPECT_LE(qstrlen(row.xkbName), 4u);
        codes.insert(row.macKeyCode);
        names.insert(row.xkbName);
    }
}

TEST(X11KeyTable, EveryKeyButFnHasAKeyAndItsOwnUsageOnTheRawRoad)
{
    for (FKey key : allCases<FKey>()) {
        SCOPED_TRACE(rawValue(key).toStdString());
        const auto name = X11Keyboard::xkbNameForMacKeyCode(virtualKeyCode(key));
        // The Fn key never leaves the keyboard on a PC.
        if (key == FKey::fnGlobe) {
            EXPECT_FALSE(name);
            continue;
        }
        ASSERT_TRUE(name);
        for (const x11::KeyRow &row : X11Keyboard::keyRows()) {
            if (row.macKeyCode == virtualKeyCode(key)) {
                EXPECT_EQ(fkeyFromHidUsage(row.hidUsage), key);
            }
        }
    }
}

TEST(X11KeyTable, MediaKeysNameTheKeysOfTheirFunctions)
{
    struct Case {
        int keyType;
        std::optional<FKey> key;
    };
    const Case cases[] = { { 0, FKey::f12 }, { 1, FKey::f11 }, { 2, FKey::f2 }, { 3, FKey::f1 }, { 7, FKey::f10 },
        { 16, FKey::f8 }, { 17, FKey::f9 }, { 18, FKey::f7 }, { 21, FKey::f6 }, { 22, FKey::f5 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keyType);
        const auto keysym = X11Keyboard::keysymForMediaKeyType(c.keyType);
        ASSERT_TRUE(keysym);
        const auto reported = X11Keyboard::mediaKeyTypeForKeysym(*keysym);
        ASSERT_TRUE(reported);
        EXPECT_EQ(fkeyFromSystemKeyType(*reported), c.key);
        // The raw road reports the consumer usage that names the same key.
        for (const x11::MediaKeyRow &row : X11Keyboard::mediaKeyRows()) {
            if (row.keyType == c.keyType && row.consumerUsage != 0) {
                EXPECT_EQ(fkeyFromPageUsage(12, row.consumerUsage), c.key);
            }
        }
    }
    // The core's next and previous keys (19, 20) go out as the same keys as 17 and 18.
    EXPECT_EQ(X11Keyboard::keysymForMediaKeyType(19), X11Keyboard::keysymForMediaKeyType(17));
    EXPECT_EQ(X11Keyboard::keysymForMediaKeyType(20), X11Keyboard::keysymForMediaKeyType(18));
}

} // namespace
