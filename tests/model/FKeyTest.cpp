/*
 * Checks the key enumeration and the functions that turn key codes, system key types and HID
 * usages into keys. The first tests pin the declaration order, raw values, names, labels, icons
 * and default actions. The FKeyMapper tests then compare the lookups with tables written out here
 * or with each other; in the range scans a code without a table entry must give an empty optional,
 * so extra mappings show up as well as lost ones. Some tables are paired by position with
 * functionRowKeys() and extendedFKeys() and lean on the order pinned at the start.
 */
#include "Tobrin/model/FKey.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <vector>

using namespace tobrin;
using namespace Qt::Literals::StringLiterals;

namespace {

// Copies the span because std::span has no operator==, which EXPECT_EQ needs.
std::vector<FKey> asVector(std::span<const FKey> keys) { return { keys.begin(), keys.end() }; }

// Gives failure messages a readable key; an empty optional becomes "none".
QString describe(std::optional<FKey> key) { return key ? rawValue(*key) : u"none"_s; }

} // namespace

TEST(FKey, AllCasesInDeclarationOrderWithTheirRawValues)
{
    // Each pair is checked both ways: the key gives the text, and the text gives the key back. A
    // new key needs an entry at the same position as in the enumeration.
    const std::vector<std::pair<FKey, QString>> expected {
        { FKey::f1, u"F1"_s },
        { FKey::f2, u"F2"_s },
        { FKey::f3, u"F3"_s },
        { FKey::f4, u"F4"_s },
        { FKey::f5, u"F5"_s },
        { FKey::f6, u"F6"_s },
        { FKey::f7, u"F7"_s },
        { FKey::f8, u"F8"_s },
        { FKey::f9, u"F9"_s },
        { FKey::f10, u"F10"_s },
        { FKey::f11, u"F11"_s },
        { FKey::f12, u"F12"_s },
        { FKey::capsLock, u"CapsLock"_s },
        { FKey::rightOption, u"RightOption"_s },
        { FKey::rightCommand, u"RightCommand"_s },
        { FKey::fnGlobe, u"FnGlobe"_s },
        { FKey::section, u"Section"_s },
        { FKey::f13, u"F13"_s },
        { FKey::f14, u"F14"_s },
        { FKey::f15, u"F15"_s },
        { FKey::f16, u"F16"_s },
        { FKey::f17, u"F17"_s },
        { FKey::f18, u"F18"_s },
        { FKey::f19, u"F19"_s },
    };
    const auto all = allCases<FKey>();
    // These must stop the test on a mismatch, because the loop below indexes one list by the size
    // of the other.
    ASSERT_EQ(all.size(), expected.size());
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kFKeyCount));
    // Twelve function-row keys and five special keys come first, so F13 sits at index 12 + 5 = 17,
    // not directly after F12.
    EXPECT_EQ(all[17], FKey::f13);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].second.toStdString());
        EXPECT_EQ(all[i], expected[i].first);
        EXPECT_EQ(rawValue(expected[i].first), expected[i].second);
        EXPECT_EQ(fromRaw<FKey>(expected[i].second), expected[i].first);
    }
}

TEST(FKey, FromRawIsExactAndCaseSensitive)
{
    // Near misses: wrong case, display text in place of the raw value, surrounding blanks, numbers
    // just outside F1 to F19, and a null string. The lookup must neither trim nor fold case.
    for (const QString &text : { u"f1"_s, u"capslock"_s, u"Caps Lock"_s, u"Caps Lock (⇪)"_s, u"section"_s, u"SECTION"_s,
             u" F1"_s, u"F1 "_s, u"F20"_s, u"F0"_s, QString() }) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(fromRaw<FKey>(text).has_value());
    }
    // Plain UTF-16 literals are passed here and QString objects above, so fromRaw has to accept
    // both.
    EXPECT_EQ(fromRaw<FKey>(u"Section"), FKey::section);
    EXPECT_EQ(fromRaw<FKey>(u"CapsLock"), FKey::capsLock);
}

TEST(FKey, GroupsAndListsAreCutFromTheDeclarationOrder)
{
    const auto all = asVector(allCases<FKey>());
    EXPECT_EQ(asVector(functionRowKeys()), std::vector<FKey>(all.begin(), all.begin() + 12));
    // The extra parentheses stop the macro from taking the commas inside the braces as argument
    // separators.
    EXPECT_EQ(asVector(primeSpecialKeys()),
        (std::vector<FKey> { FKey::capsLock, FKey::rightOption, FKey::rightCommand, FKey::fnGlobe, FKey::section }));
    EXPECT_EQ(asVector(extendedFKeys()),
        (std::vector<FKey> { FKey::f13, FKey::f14, FKey::f15, FKey::f16, FKey::f17, FKey::f18, FKey::f19 }));

    // Indices 0 to 11 are the function row, so F12 at 11 is the last key that may answer true and
    // Caps Lock at 12 the first that must not.
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(rawValue(all[i]).toStdString());
        EXPECT_EQ(isFunctionRowKey(all[i]), i < 12);
    }
    // F13 to F19 are F-keys by name but belong to the other-keys group.
    for (FKey key : extendedFKeys())
        EXPECT_FALSE(isFunctionRowKey(key));
}

TEST(FKey, KeysNamedByTheirRawValueUseItAsNameAndLabel)
{
    for (FKey key : functionRowKeys())
        EXPECT_EQ(displayName(key), rawValue(key));
    for (FKey key : extendedFKeys()) {
        SCOPED_TRACE(rawValue(key).toStdString());
        EXPECT_EQ(displayName(key), rawValue(key));
        EXPECT_EQ(defaultLabel(key), rawValue(key));
        // The icon is spelled out because these keys default to the unassigned action; the icon
        // test further down therefore skips them.
        EXPECT_EQ(defaultIcon(key), u"f.cursive"_s);
        EXPECT_EQ(defaultAction(key), KeyAction::unassigned);
    }
}

TEST(FKey, SpecialKeysShowSymbolNamesButStoreTheirPlainRawValue)
{
    struct Case {
        FKey key;
        QString displayName;
        QString label;
        KeyAction action;
    };
    // The symbol in brackets belongs to the display name and is dropped from the label, except for
    // the section key, where both texts are the same.
    const std::vector<Case> cases {
        { FKey::capsLock, u"Caps Lock (⇪)"_s, u"Caps Lock"_s, KeyAction::nativeCapsLock },
        { FKey::rightOption, u"Right Option (⌥)"_s, u"Right Option"_s, KeyAction::nativeRightOption },
        { FKey::rightCommand, u"Right Command (⌘)"_s, u"Right Command"_s, KeyAction::nativeRightCommand },
        { FKey::fnGlobe, u"Function / Globe (fn 🌐)"_s, u"Function / Globe"_s, KeyAction::nativeFnGlobe },
        { FKey::section, u"Section (§/±)"_s, u"Section (§/±)"_s, KeyAction::nativeSection },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(rawValue(c.key).toStdString());
        EXPECT_EQ(displayName(c.key), c.displayName);
        EXPECT_EQ(defaultLabel(c.key), c.label);
        EXPECT_EQ(defaultAction(c.key), c.action);
        // The native action stands for the key itself, so it carries the key's legend.
        EXPECT_EQ(title(c.action), c.label);
    }
    // The globe lies outside the basic plane; it must arrive as one code point, not as mangled bytes.
    EXPECT_TRUE(displayName(FKey::fnGlobe).toUcs4().contains(0x1F310u));
    // This sign fits in one UTF-16 unit, whereas the globe takes a surrogate pair that toUcs4()
    // joins into one code point.
    EXPECT_TRUE(displayName(FKey::capsLock).toUcs4().contains(0x21EAu));
}

TEST(FKey, FunctionRowDefaultsMatchTheKeysSystemFunction)
{
    // Paired by position with the function row: entry 0 is F1 and entry 11 is F12. Label and
    // action are separate expectations, since they can differ in wording: F7 is labelled Rewind
    // but defaults to previousTrack.
    const std::vector<std::pair<QString, KeyAction>> expected {
        { u"Brightness Down"_s, KeyAction::brightnessDown },
        { u"Brightness Up"_s, KeyAction::brightnessUp },
        { u"Mission Control"_s, KeyAction::missionControl },
        { u"Spotlight"_s, KeyAction::spotlight },
        { u"Dictation"_s, KeyAction::dictation },
        { u"Do Not Disturb"_s, KeyAction::doNotDisturb },
        { u"Rewind"_s, KeyAction::previousTrack },
        { u"Play/Pause"_s, KeyAction::playPause },
        { u"Fast Forward"_s, KeyAction::nextTrack },
        { u"Mute"_s, KeyAction::mute },
        { u"Volume Down"_s, KeyAction::volumeDown },
        { u"Volume Up"_s, KeyAction::volumeUp },
    };
    const auto row = functionRowKeys();
    ASSERT_EQ(row.size(), expected.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(rawValue(row[i]).toStdString());
        EXPECT_EQ(defaultLabel(row[i]), expected[i].first);
        EXPECT_EQ(defaultAction(row[i]), expected[i].second);
    }
}

TEST(FKey, DefaultIconIsTheDefaultActionsIconForEveryDrawnOrSpecialKey)
{
    for (FKey key : allCases<FKey>()) {
        // Lets through the function row and the special keys. F13 to F19 fail both conditions, as
        // they lie outside the row and default to unassigned.
        if (isFunctionRowKey(key) || defaultAction(key) != KeyAction::unassigned) {
            SCOPED_TRACE(rawValue(key).toStdString());
            EXPECT_EQ(defaultIcon(key), icon(defaultAction(key)));
        }
    }
}

TEST(FKey, VirtualKeyCodeIsTheFirstCodeTheKeyArrivesWith)
{
    // Pins the preferred code where a key has several: F1 arrives as 122 or 145 and must report
    // 122, and the globe key reports 63 rather than 179.
    const std::map<FKey, std::uint16_t> spotChecks {
        { FKey::f1, 122 },
        { FKey::f12, 111 },
        { FKey::capsLock, 57 },
        { FKey::rightOption, 61 },
        { FKey::rightCommand, 54 },
        { FKey::fnGlobe, 63 },
        { FKey::section, 10 },
        { FKey::f17, 64 },
        { FKey::f19, 80 },
    };
    for (const auto &[key, code] : spotChecks)
        EXPECT_EQ(virtualKeyCode(key), code) << rawValue(key).toStdString();
    // The round trip shows that the reported code leads back to its key. It would also pass with a
    // key's second code, which is why the exact values above are needed.
    for (FKey key : allCases<FKey>())
        EXPECT_EQ(fkeyFromKeyCode(virtualKeyCode(key)), key) << rawValue(key).toStdString();
}

// Scans the whole 16-bit range: the listed codes map to their keys and every other code to none.
TEST(FKeyMapper, KeyCodesOverTheWholeRange)
{
    // Several codes may lead to one key, as 118, 131 and 177 do for F4, but a code has just one
    // key, so the code is the map's key.
    const std::map<std::uint16_t, FKey> mapped {
        { 122, FKey::f1 },
        { 145, FKey::f1 },
        { 120, FKey::f2 },
        { 144, FKey::f2 },
        { 99, FKey::f3 },
        { 160, FKey::f3 },
        { 118, FKey::f4 },
        { 131, FKey::f4 },
        { 177, FKey::f4 },
        { 96, FKey::f5 },
        { 127, FKey::f5 },
        { 178, FKey::f5 },
        { 97, FKey::f6 },
        { 180, FKey::f6 },
        { 98, FKey::f7 },
        { 130, FKey::f7 },
        { 100, FKey::f8 },
        { 133, FKey::f8 },
        { 101, FKey::f9 },
        { 132, FKey::f9 },
        { 109, FKey::f10 },
        { 146, FKey::f10 },
        { 103, FKey::f11 },
        { 147, FKey::f11 },
        { 111, FKey::f12 },
        { 148, FKey::f12 },
        { 57, FKey::capsLock },
        { 61, FKey::rightOption },
        { 54, FKey::rightCommand },
        { 63, FKey::fnGlobe },
        { 179, FKey::fnGlobe },
        { 10, FKey::section },
        { 105, FKey::f13 },
        { 107, FKey::f14 },
        { 113, FKey::f15 },
        { 106, FKey::f16 },
        { 64, FKey::f17 },
        { 79, FKey::f18 },
        { 80, FKey::f19 },
    };
    // The counter is wider than the codes on purpose: a 16-bit one would wrap from 0xFFFF to 0 and
    // the loop would never end.
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const auto it = mapped.find(static_cast<std::uint16_t>(code));
        // Wrapping the value in std::optional gives the conditional a type that nullopt converts
        // to; a bare FKey and nullopt have no common type.
        const std::optional<FKey> expected = it == mapped.end() ? std::nullopt : std::optional(it->second);
        const std::optional<FKey> actual = fkeyFromKeyCode(static_cast<std::uint16_t>(code));
        // A mismatch is recorded without leaving the loop, so one run reports each wrong code
        // together with both key names.
        if (actual != expected)
            ADD_FAILURE() << "key code " << code << " gave " << describe(actual).toStdString() << ", expected "
                          << describe(expected).toStdString();
    }
    // The left modifiers, Shift and Control are not the program's keys.
    for (std::uint16_t code : { 58, 55, 56, 60, 59, 62 })
        EXPECT_FALSE(fkeyFromKeyCode(code).has_value()) << code;
}

TEST(FKeyMapper, SystemKeyTypes)
{
    const std::map<int, FKey> mapped {
        { 0, FKey::f12 },
        { 1, FKey::f11 },
        { 2, FKey::f2 },
        { 3, FKey::f1 },
        { 7, FKey::f10 },
        { 16, FKey::f8 },
        { 17, FKey::f9 },
        { 18, FKey::f7 },
        { 21, FKey::f6 },
        { 22, FKey::f5 },
    };
    // The range takes in negative numbers and values wider than a byte. If only the low byte were
    // looked at, 259 (256 + 3) would wrongly give F1, as type 3 does.
    for (int type = -300; type <= 300; ++type) {
        const auto it = mapped.find(type);
        const std::optional<FKey> expected = it == mapped.end() ? std::nullopt : std::optional(it->second);
        EXPECT_EQ(fkeyFromSystemKeyType(type), expected) << "key type " << type;
    }
    // Caps Lock's own key type, the neighbours of the mapped ones and the extremes.
    for (int type : { 4, 19, 20, 23, -1, INT_MIN, INT_MAX })
        EXPECT_FALSE(fkeyFromSystemKeyType(type).has_value()) << type;
}

TEST(FKeyMapper, KeyboardPageUsages)
{
    // Not const, because the two consecutive runs of F-keys are added by the loops below.
    std::map<std::uint32_t, FKey> mapped {
        { 0x39, FKey::capsLock },
        { 0xE6, FKey::rightOption },
        { 0xE7, FKey::rightCommand },
        { 0x32, FKey::section },
        { 0x64, FKey::section },
        { 3, FKey::fnGlobe },
        { 0x29D, FKey::fnGlobe },
    };
    // Usages rise with the declaration order: 0x3A is F1 and 0x3A + 11 = 0x45 is F12. emplace
    // keeps an existing entry, so a run must not overlap the usages listed above. The counts 12
    // and 7 must match the group sizes, or the index runs past a group's end or leaves keys out.
    for (std::uint32_t i = 0; i < 12; ++i)
        mapped.emplace(0x3A + i, functionRowKeys()[i]);
    for (std::uint32_t i = 0; i < 7; ++i)
        mapped.emplace(0x68 + i, extendedFKeys()[i]);
    // Tests the table rather than the lookup: both ends of each run, in decimal, confirm the
    // hexadecimal sums, for example 0x68 + 6 = 110 for F19.
    EXPECT_EQ(mapped.at(58), FKey::f1);
    EXPECT_EQ(mapped.at(69), FKey::f12);
    EXPECT_EQ(mapped.at(104), FKey::f13);
    EXPECT_EQ(mapped.at(110), FKey::f19);

    // The upper half, from 0x10000, repeats the 16-bit values with one higher bit set, so a lookup
    // that cut its argument to 16 bits would fail here.
    for (std::uint32_t usage = 0; usage <= 0x1FFFF; ++usage) {
        const auto it = mapped.find(usage);
        const std::optional<FKey> expected = it == mapped.end() ? std::nullopt : std::optional(it->second);
        const std::optional<FKey> actual = fkeyFromHidUsage(usage);
        if (actual != expected)
            ADD_FAILURE() << "usage " << usage << " gave " << describe(actual).toStdString() << ", expected "
                          << describe(expected).toStdString();
    }
    // Usages that agree with a mapped one in their low bits must not alias it.
    for (std::uint32_t usage : { 0x10003u, 0x10039u, 0x1003Au, 0x8000029Du, 0xFFFFFFFFu })
        EXPECT_FALSE(fkeyFromHidUsage(usage).has_value()) << usage;
}

TEST(FKeyMapper, PageAndUsage)
{
    // An empty key means that neither the page's own rows nor the keyboard-page fallback knows the
    // usage.
    struct Case {
        std::uint32_t page;
        std::uint32_t usage;
        std::optional<FKey> key;
    };
    // Usage 50 shows the order of the lookup: page 0xFF01 has a row for it and gives F6, while
    // pages 0x0C and 7 have none and fall back to the section key. Rows count for their own page
    // alone: 0xE2 is F10 on page 0x0C but nothing on page 7.
    const std::vector<Case> cases {
        // Apple's vendor keyboard page.
        { 0xFF01, 3, FKey::fnGlobe },
        { 0xFF01, 4, FKey::f3 },
        { 0xFF01, 16, FKey::f3 },
        { 0xFF01, 32, FKey::f3 },
        { 0xFF01, 33, FKey::f4 },
        { 0xFF01, 48, FKey::f4 },
        { 0xFF01, 49, FKey::f5 },
        { 0xFF01, 207, FKey::f5 },
        { 0xFF01, 47, FKey::f6 },
        { 0xFF01, 50, FKey::f6 }, // its own row wins over the keyboard page's section key
        // The consumer page.
        { 0x0C, 0x6F, FKey::f2 },
        { 0x0C, 0x70, FKey::f1 },
        { 0x0C, 0xB0, FKey::f8 },
        { 0x0C, 0xCD, FKey::f8 },
        { 0x0C, 0xB5, FKey::f9 },
        { 0x0C, 0xB6, FKey::f7 },
        { 0x0C, 0xE2, FKey::f10 },
        { 0x0C, 0xE9, FKey::f12 },
        { 0x0C, 0xEA, FKey::f11 },
        { 0x0C, 0x29D, FKey::fnGlobe },
        // No row on the page: the usage is read as a keyboard-page usage.
        { 0x0C, 58, FKey::f1 },
        { 0x0C, 50, FKey::section },
        { 0xFF01, 58, FKey::f1 },
        { 0xFF01, 0x39, FKey::capsLock },
        { 7, 669, FKey::fnGlobe },
        { 7, 50, FKey::section },
        { 7, 0xE6, FKey::rightOption },
        { 1, 0x45, FKey::f12 },
        { 0xFFFFFFFF, 0x6E, FKey::f19 },
        // Nothing on the page and nothing on the keyboard page.
        { 0xFF01, 5, std::nullopt },
        { 0xFF01, 0, std::nullopt },
        { 0x0C, 0xB7, std::nullopt },
        { 0x0C, 0xCE, std::nullopt },
        { 7, 0xE2, std::nullopt },
        { 7, 0x6F, std::nullopt },
        { 0xFF00, 16, std::nullopt },
        { 0x0D, 0xE9, std::nullopt },
        { 0, 0, std::nullopt },
    };
    for (const Case &c : cases) {
        const std::optional<FKey> actual = fkeyFromPageUsage(c.page, c.usage);
        EXPECT_EQ(actual, c.key) << "page " << c.page << " usage " << c.usage << " gave "
                                 << describe(actual).toStdString();
    }
}

TEST(FKeyMapper, PagesWithoutRowsAgreeWithTheKeyboardPage)
{
    // The pages include close neighbours of the two that have rows: 0x0D beside 0x0C, and 0xFF00
    // and 0xFF02 around 0xFF01. 0x1FF01 equals 0xFF01 in its low 16 bits, so the page must be
    // compared at full width.
    for (std::uint32_t page : { 0u, 1u, 7u, 0x0Du, 0xFF00u, 0xFF02u, 0x1FF01u }) {
        // The bound lies past 0x29D, the highest usage in the tables above. This compares two
        // lookups with each other, so it relies on the keyboard-page test to show that the shared
        // answer is right.
        for (std::uint32_t usage = 0; usage <= 0x300; ++usage) {
            if (fkeyFromPageUsage(page, usage) != fkeyFromHidUsage(usage))
                ADD_FAILURE() << "page " << page << " usage " << usage;
        }
    }
}
