#include "Tobrin/platform/desktop/DesktopPasteboard.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// This test program runs without a graphical application, as a headless service would: the clipboard cannot be
// reached, and the pasteboard must say so instead of pretending its writes landed.
TEST(DesktopPasteboard, WithoutAGraphicalApplicationNothingIsReadAndEveryWriteFails)
{
    tobrin::desktop::DesktopPasteboard pasteboard;
    EXPECT_FALSE(pasteboard.setPlainText(u"secret"_s));
    pasteboard.clearContents();
    EXPECT_EQ(pasteboard.plainText(), std::nullopt);
    EXPECT_EQ(pasteboard.changeCount(), 0);
}

} // namespace
