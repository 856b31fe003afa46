#include "Tobrin/model/ProfileMappingsWriter.h"

#include "ProfileStoreFixture.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using tobrin::test::configured;

namespace {

// Through a series of edits, each told to the writer as the store tells it, the text written from the kept parts
// is the text written from scratch, byte for byte.
TEST(ProfileMappingsWriter, WritesWhatAWholeWriteWouldAfterEveryEdit)
{
    ProfileMappings mappings {
        { u"global"_s, { { FKey::f1, configured(KeyAction::notes) } } },
        { u"com.apple.Safari"_s,
            { { FKey::f5, configured(KeyAction::newBrowserTab) },
                { FKey::capsLock, configured(KeyAction::textSnippet, u"Grüße \"quoted\"\n"_s) } } },
        { u"xcode"_s, {} },
    };
    ProfileMappingsWriter writer;
    const struct {
        const char *name;
        std::function<void()> edit;
    } steps[] = {
        { "first write", [] {} },
        { "one profile edited",
            [&] {
                mappings[u"xcode"_s].insert_or_assign(FKey::f7, configured(KeyAction::calculator));
                writer.forget(u"xcode"_s);
            } },
        { "a profile added first in order",
            [&] {
                mappings.insert_or_assign(u"aaa"_s, KeyMappings { { FKey::f2, configured(KeyAction::lockScreen) } });
                writer.forget(u"aaa"_s);
            } },
        { "a profile removed", [&] { mappings.erase(u"com.apple.Safari"_s); } },
        { "a profile emptied",
            [&] {
                mappings[u"global"_s].clear();
                writer.forget(u"global"_s);
            } },
        { "everything replaced",
            [&] {
                mappings = { { u"only"_s, { { FKey::f3, configured(KeyAction::finder) } } } };
                writer.forgetAll();
            } },
        { "nothing left", [&] { mappings.clear(); } },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.edit();
        EXPECT_EQ(writer.write(mappings), writeProfileMappings(mappings));
    }
}

} // namespace
