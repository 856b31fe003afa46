#include "Tobrin/platform/desktop/DesktopPasteboard.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// This test program runs without a graphical application, as a headless service would: the clipboard cannot be
// reached, and the pasteboard must say so instead of pretending its writes landed.
TEST(DesktopPasteboard, WithoutAGraphicalApplicationNothingIsReadAndEveryWriteFails)
{
    tobrin::desktop::DesktopPasteboard pasteboard;
    EXPECT_FALSE(pasteboard.setPlainText(u"secret"_s));
    pasteboard.clearContents();
    EXPECT_EQ(pasteboard.changeCount(), 0);
    // A read still answers, on a later turn, that there is nothing.
    std::optional<tobrin::PasteboardText> read;
    pasteboard.readText({ .selection = tobrin::PasteboardSelection::clipboard, .maxBytes = 1024, .timeout = 0.1 },
        [&read](tobrin::PasteboardText found) { read = std::move(found); });
    EXPECT_FALSE(read);
    QCoreApplication::processEvents();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, std::nullopt);
    EXPECT_FALSE(read->unanswered);
}

} // namespace
