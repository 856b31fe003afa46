#include "Tobrin/platform/x11/ToolkitSelectionRequests.h"

#include "XDesktop.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;

namespace {

// What the program put on a selection is heard taken when another client pastes it, on the next turn; a client that
// asks only which formats are on offer takes nothing.
TEST(ToolkitSelectionRequests, APasteElsewhereIsHeardAsATaking)
{
    if (!xdesktop::hasTestDisplay())
        GTEST_SKIP() << qPrintable(xdesktop::skipReason());
    desktop::DesktopPasteboard pasteboard;
    const std::unique_ptr<x11::ToolkitSelectionRequests> requests
        = x11::ToolkitSelectionRequests::tellTaking(pasteboard);
    ASSERT_TRUE(requests);
    EXPECT_TRUE(pasteboard.tellsWhenTaken());
    QList<PasteboardSelection> heard;
    const Pasteboard::ObserverId observer
        = pasteboard.addTakenObserver([&heard](PasteboardSelection selection) { heard.append(selection); });
    const struct {
        const char *name;
        PasteboardSelection selection;
        QStringList target;
        QList<PasteboardSelection> heard;
    } cases[] = {
        { "the clipboard's text", PasteboardSelection::clipboard, {}, { PasteboardSelection::clipboard } },
        { "the primary selection's text", PasteboardSelection::primary, {}, { PasteboardSelection::primary } },
        { "the clipboard's formats", PasteboardSelection::clipboard, { u"-t"_s, u"TARGETS"_s }, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        const bool clipboard = c.selection == PasteboardSelection::clipboard;
        if (clipboard)
            pasteboard.setPlainText(u"pasted"_s);
        else
            pasteboard.setSelectionText(u"pasted"_s);
        // The program answers on its own loop, which turns while the other client waits.
        QProcess paste;
        paste.start(
            u"xclip"_s, QStringList { u"-o"_s, u"-selection"_s, clipboard ? u"clipboard"_s : u"primary"_s } + c.target);
        ASSERT_TRUE(paste.waitForStarted());
        ASSERT_TRUE(xdesktop::eventually([&] { return paste.state() == QProcess::NotRunning; }, 10000));
        const QString output = QString::fromUtf8(paste.readAllStandardOutput());
        EXPECT_TRUE(c.target.isEmpty() ? output == u"pasted" : output.contains(u"UTF8_STRING")) << output.toStdString();
        // The taking is told on a later turn.
        xdesktop::settle(200);
        // Compared as vectors: an empty list's comparison passes a null pointer to memcmp.
        EXPECT_EQ(std::vector(heard.cbegin(), heard.cend()), std::vector(c.heard.cbegin(), c.heard.cend()));
    }
    pasteboard.removeTakenObserver(observer);
}

} // namespace
