#include "Tobrin/platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Qt::Literals::StringLiterals;
using tobrin::SharedLibrary;

TEST(SharedLibrary, GivesTheFunctionsOfALibraryThatIsThere)
{
    SharedLibrary library("libc.so.6");
    const auto length = library.function<decltype(&std::strlen)>("strlen");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("click"), 5u);
    EXPECT_TRUE(library.loaded()) << library.error().toStdString();
    EXPECT_TRUE(library.error().isEmpty());
}

// A missing library or function gives no pointer and names what is missing; one that is found after a missing one
// does not make the library whole again.
TEST(SharedLibrary, NamesWhatIsMissing)
{
    SharedLibrary absent("libtobrin-absent.so.0");
    EXPECT_FALSE(absent.loaded());
    EXPECT_TRUE(absent.error().contains(u"libtobrin-absent.so.0"_s)) << absent.error().toStdString();
    EXPECT_EQ(absent.function<void (*)()>("strlen"), nullptr);

    SharedLibrary partial("libc.so.6");
    EXPECT_EQ(partial.function<void (*)()>("tobrin_absent_function"), nullptr);
    EXPECT_NE(partial.function<decltype(&std::strlen)>("strlen"), nullptr);
    EXPECT_FALSE(partial.loaded());
    EXPECT_TRUE(partial.error().contains(u"tobrin_absent_function"_s)) << partial.error().toStdString();
}
