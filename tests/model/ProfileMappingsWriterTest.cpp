#include "Tobrin/model/ProfileMappingsWriter.h"

#include "ProfileStoreFixture.h"

#include <gtest/gtest.h>

#include <thread>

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
        { "a profile removed",
            [&] {
                mappings.erase(u"com.apple.Safari"_s);
                writer.forget(u"com.apple.Safari"_s);
            } },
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
        { "nothing left",
            [&] {
                mappings.clear();
                writer.forget(u"only"_s);
            } },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.edit();
        writer.update(mappings);
        EXPECT_EQ(writer.text(), writeProfileMappings(mappings));
    }
}

// A file in another form than the written one (compact, an entry under a name that is no key) with the given
// number of further profiles, each with a long snippet: with enough of them the text is over a megabyte.
QByteArray fileInAnotherForm(int furtherProfiles)
{
    QByteArray file = R"({"global":{"F1":"notes","NotAKey":"calculator"},"safari":{"F5":"new_browser_tab"},)"
                      R"("xcode":{"F7":"calculator"})";
    const QByteArray snippet(500, 'x');
    for (int i = 0; i < furtherProfiles; ++i) {
        file += R"(,"com.example.app)" + QByteArray::number(i) + R"(":{"F2":{"action":"text_snippet","textSnippet":")"
            + snippet + QByteArray::number(i) + R"("}})";
    }
    return file + '}';
}

// Mappings read from a file in another form, small or large: until the text is first put together, edits, an
// addition and a removal are told; the text made then, on another thread, holds the file's other profiles as a
// whole write would, and the edits. Replacing the mappings again before that drops the file's profiles.
TEST(ProfileMappingsWriter, StartedFromAFileTextWritesWhatAWholeWriteWould)
{
    for (const int furtherProfiles : { 0, 2500 }) {
        SCOPED_TRACE(furtherProfiles);
        const QByteArray file = fileInAnotherForm(furtherProfiles);
        if (furtherProfiles > 0) {
            ASSERT_GT(file.size(), 1 << 20);
        }
        std::optional<ProfileMappings> read = readProfileMappings(file);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->size(), static_cast<std::size_t>(3 + furtherProfiles));
        ProfileMappings mappings = *read;
        ProfileMappingsWriter writer;
        writer.startFrom(file);
        mappings[u"xcode"_s].insert_or_assign(FKey::f8, configured(KeyAction::lockScreen));
        writer.forget(u"xcode"_s);
        mappings.erase(u"safari"_s);
        writer.forget(u"safari"_s);
        mappings.insert_or_assign(u"aaa"_s, KeyMappings { { FKey::f2, configured(KeyAction::finder) } });
        writer.forget(u"aaa"_s);
        writer.update(mappings);

        QByteArray made;
        std::thread([&] { made = writer.content().bytes(); }).join();
        EXPECT_EQ(made, writeProfileMappings(mappings));
        EXPECT_TRUE(made.contains("\"global\""));
        // Made once: later edits keep the parts made from the file.
        mappings[u"global"_s].erase(FKey::f1);
        writer.forget(u"global"_s);
        writer.update(mappings);
        EXPECT_EQ(writer.text(), writeProfileMappings(mappings));

        writer.startFrom(file);
        mappings = { { u"only"_s, { { FKey::f3, configured(KeyAction::finder) } } } };
        writer.forgetAll();
        writer.update(mappings);
        EXPECT_EQ(writer.text(), writeProfileMappings(mappings));
    }
}

} // namespace
