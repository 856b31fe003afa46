/*
 * Drives the sheet that adds an app profile through its own widgets, on simulated application
 * folders and a simulated scheduler. Each test starts with three registered apps, the sheet
 * presented over a shown host window, and the scheduler run so that the list is filled. The tests
 * then type into the search field or click, and read the outcome from the list's rows, the sheet's
 * visibility and the key profile, which is where a chosen app ends up.
 */
#include "Tobrin/main_window/widgets/AddAppSheet.h"

#include "Tobrin/view_kit/widgets/ApplicationListView.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "common/ApplicationsWorld.h"
#include "common/NamedChild.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

// Keeps the order of the list, so a comparison with a QStringList checks the sorting as well as
// the content.
QStringList rowNames(AddAppSheet &sheet)
{
    QStringList names;
    for (const ApplicationListRow &row : namedChild<ApplicationListView>(sheet, u"list"_s)->rows().rows())
        names.append(row.app.name);
    return names;
}

class AddAppSheetTest : public ::testing::Test {
protected:
    // The apps are added as Safari, XTerm, Calculator, so the alphabetical list the first test
    // expects cannot come from the order of adding.
    void SetUp() override
    {
        w.add(ApplicationsWorld::system, u"com.apple.Safari.desktop"_s, ApplicationsWorld::entry(u"Safari"_s));
        w.add(ApplicationsWorld::system, u"xterm.desktop"_s, ApplicationsWorld::entry(u"XTerm"_s));
        w.add(ApplicationsWorld::system, u"org.gnome.Calculator.desktop"_s, ApplicationsWorld::entry(u"Calculator"_s));
        host.resize(800, 600);
        host.show();
        sheet = AddAppSheet::present(
            &host, std::make_unique<AddAppSheetPresenter>(w.keyProfile, w.sys.applicationFolders, w.sys.scheduler));
        w.sys.scheduler.runDue();
    }
    // Both the field and the presenter's search are cleared first, because key clicks add to what
    // the field holds: "term" typed after two blanks would otherwise search for "  term".
    void type(const QString &text)
    {
        namedChild<QLineEdit>(*sheet, u"searchField"_s)->clear();
        sheet->presenter().clearSearch();
        QTest::keyClicks(namedChild<QLineEdit>(*sheet, u"searchField"_s), text);
    }

    ApplicationsWorld w;
    QWidget host;
    // Turns null when the sheet is deleted, so a test can ask whether a closed sheet is gone
    // without touching freed memory.
    QPointer<AddAppSheet> sheet;
};

TEST_F(AddAppSheetTest, ShowsTheScanAndFollowsTheSearchAsTyped)
{
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->size(), AddAppSheet::kSize);
    EXPECT_EQ(rowNames(*sheet), (QStringList { u"Calculator"_s, u"Safari"_s, u"XTerm"_s }));
    EXPECT_FALSE(namedChild<ChipButton>(*sheet, u"clearButton"_s)->isVisible());

    // Blanks show the clear button but are no search.
    type(u"  "_s);
    EXPECT_TRUE(namedChild<ChipButton>(*sheet, u"clearButton"_s)->isVisible());
    EXPECT_FALSE(namedChild<QWidget>(*sheet, u"emptyState"_s)->isVisible());
    EXPECT_EQ(rowNames(*sheet).size(), 3);

    // Matches inside the name and whatever the case: "term" finds "XTerm".
    type(u"term"_s);
    EXPECT_EQ(rowNames(*sheet), QStringList { u"XTerm"_s });

    type(u"zzz"_s);
    ASSERT_TRUE(namedChild<QWidget>(*sheet, u"emptyState"_s)->isVisible());
    EXPECT_EQ(namedChild<QLabel>(*sheet, u"emptyMessage"_s)->text(), u"No installed apps match \"zzz\"."_s);
    QTest::mouseClick(namedChild<ChipButton>(*sheet, u"clearSearchButton"_s), Qt::LeftButton);
    EXPECT_EQ(namedChild<QLineEdit>(*sheet, u"searchField"_s)->text(), QString());
    EXPECT_FALSE(namedChild<QWidget>(*sheet, u"emptyState"_s)->isVisible());
    EXPECT_EQ(rowNames(*sheet).size(), 3);
}

TEST_F(AddAppSheetTest, ReturnChoosesNothingAndAClickOnARowAddsItsProfileAndCloses)
{
    type(u"saf"_s);
    // The search has left Safari as a likely choice, yet Return must neither pick it nor close the
    // dialog.
    QTest::keyClick(namedChild<QLineEdit>(*sheet, u"searchField"_s), Qt::Key_Return);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(w.keyProfile.currentProfile(), AppProfile::global());

    auto *list = namedChild<ApplicationListView>(*sheet, u"list"_s);
    // Row 0 is Safari because the search for "saf" still applies. The profile's identifier is the
    // desktop file's name without its ".desktop" ending.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(0).center());
    EXPECT_EQ(w.keyProfile.currentProfile().bundleIdentifier(), u"com.apple.Safari"_s);
    EXPECT_EQ(w.keyProfile.currentProfile().name(), u"Safari"_s);
    // Closed, and gone once the event loop has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sheet);
}

TEST_F(AddAppSheetTest, TheCloseButtonClosesWithoutAddingAnything)
{
    const qsizetype before = w.keyProfile.availableProfiles().size();
    QTest::mouseClick(namedChild<ChipButton>(*sheet, u"closeButton"_s), Qt::LeftButton);
    // Either state counts as closed, since the deletion may still be waiting for the event loop.
    EXPECT_TRUE(!sheet || !sheet->isVisible());
    EXPECT_EQ(w.keyProfile.availableProfiles().size(), before);
}

} // namespace
} // namespace tobrin::test
