#include "Tobrin/main_window/widgets/AddAppSheet.h"

#include "Tobrin/view_kit/widgets/ApplicationListView.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "common/ApplicationsWorld.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

QStringList rowNames(AddAppSheet &sheet)
{
    QStringList names;
    for (const ApplicationListRow &row : sheet.list().rows().rows())
        names.append(row.app.name);
    return names;
}

class AddAppSheetTest : public ::testing::Test {
protected:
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
    void type(const QString &text)
    {
        sheet->searchField().clear();
        sheet->presenter().clearSearch();
        QTest::keyClicks(&sheet->searchField(), text);
    }

    ApplicationsWorld w;
    QWidget host;
    QPointer<AddAppSheet> sheet;
};

TEST_F(AddAppSheetTest, ShowsTheScanAndFollowsTheSearchAsTyped)
{
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->size(), AddAppSheet::kSize);
    EXPECT_EQ(rowNames(*sheet), (QStringList { u"Calculator"_s, u"Safari"_s, u"XTerm"_s }));
    EXPECT_FALSE(sheet->clearButton().isVisible());

    // Blanks show the clear button but are no search.
    type(u"  "_s);
    EXPECT_TRUE(sheet->clearButton().isVisible());
    EXPECT_FALSE(sheet->emptyState().isVisible());
    EXPECT_EQ(rowNames(*sheet).size(), 3);

    type(u"term"_s);
    EXPECT_EQ(rowNames(*sheet), QStringList { u"XTerm"_s });

    type(u"zzz"_s);
    ASSERT_TRUE(sheet->emptyState().isVisible());
    EXPECT_EQ(sheet->emptyMessage().text(), u"No installed apps match \"zzz\"."_s);
    QTest::mouseClick(&sheet->clearSearchButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->searchField().text(), QString());
    EXPECT_FALSE(sheet->emptyState().isVisible());
    EXPECT_EQ(rowNames(*sheet).size(), 3);
}

TEST_F(AddAppSheetTest, ReturnChoosesNothingAndAClickOnARowAddsItsProfileAndCloses)
{
    type(u"saf"_s);
    QTest::keyClick(&sheet->searchField(), Qt::Key_Return);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(w.keyProfile.currentProfile(), AppProfile::global());

    QTest::mouseClick(sheet->list().viewport(), Qt::LeftButton, {}, sheet->list().rowRect(0).center());
    EXPECT_EQ(w.keyProfile.currentProfile().bundleIdentifier(), u"com.apple.Safari"_s);
    EXPECT_EQ(w.keyProfile.currentProfile().name(), u"Safari"_s);
    // Closed, and gone once the event loop has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sheet);
}

TEST_F(AddAppSheetTest, TheCloseButtonClosesWithoutAddingAnything)
{
    const qsizetype before = w.keyProfile.availableProfiles().size();
    QTest::mouseClick(&sheet->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(!sheet || !sheet->isVisible());
    EXPECT_EQ(w.keyProfile.availableProfiles().size(), before);
}

} // namespace
} // namespace tobrin::test
