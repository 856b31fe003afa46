/*
 * Tests the card that assigns an application to F5: selecting it by its header, choosing from the
 * scanned list and browsing for a desktop entry. The fixture puts two applications on a simulated
 * system and builds the chooser and the card on the same key profile. The scan waits on the
 * simulated scheduler, so the list stays empty until a test runs the due work. Each choice is
 * checked by what the card then shows, and the browsed one also in the stored record.
 */
#include "Tobrin/configuration_views/widgets/OpenApplicationCard.h"

#include "Tobrin/view_kit/widgets/ApplicationListView.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "common/ApplicationsWorld.h"
#include "common/NamedChild.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::test {
namespace {

using W = ApplicationsWorld;

// A fresh world, chooser and card for each test. The card starts unselected with its editor
// hidden, so a test that needs the editor clicks the header first.
class OpenApplicationCardWidgetTest : public ::testing::Test {
protected:
    OpenApplicationCardWidgetTest()
    {
        // The chooser already exists at this point, but the scan has not run, so these entries are
        // still found by it.
        w.add(W::system, u"com.apple.Safari.desktop"_s, W::entry(u"Safari"_s));
        w.add(W::system, u"xterm.desktop"_s, W::entry(u"XTerm"_s));
        card.resize(420, 500);
        card.show();
    }
    // Finds a part of the card by type and object name, so renaming a widget in the card breaks
    // these tests.
    template <class T> T &part(const QString &name) { return *namedChild<T>(card, name); }
    ApplicationListView &list() { return part<ApplicationListView>(u"list"_s); }
    // The names in the order the list's model holds them, after the search has filtered them.
    QStringList shownRows()
    {
        QStringList names;
        for (const ApplicationListRow &row : list().rows().rows())
            names.append(row.app.name);
        return names;
    }

    // The order matters: the chooser uses the world and the card's presenter uses both.
    // Destruction runs the other way, so the card goes while the others still exist.
    W w;
    InstalledApplicationChooser chooser { w.keyProfile, w.sys.applicationFolders, w.sys.scheduler, FKey::f5 };
    OpenApplicationCard card { std::make_unique<OpenApplicationCardPresenter>(w.keyProfile, chooser) };
};

TEST_F(OpenApplicationCardWidgetTest, OnlyTheHeadersDrawnContentTakesTheClick)
{
    ApplicationCardHeader &header = card.header();
    EXPECT_FALSE(part<QWidget>(u"editor"_s).isVisible());
    // The insets around the content are no part of the button.
    QTest::mouseClick(&header, Qt::LeftButton, {}, QPoint(5, header.height() / 2));
    // The point 5 pixels from the left edge lies inside the header widget but in its inset, so the
    // click changes nothing. The one in the centre selects the card.
    EXPECT_FALSE(card.presenter().isSelected());
    QTest::mouseClick(&header, Qt::LeftButton, {}, header.rect().center());
    EXPECT_TRUE(card.presenter().isSelected());
    EXPECT_TRUE(part<QWidget>(u"editor"_s).isVisible());
}

TEST_F(OpenApplicationCardWidgetTest, ChoosingFromTheListAndChangingIt)
{
    QTest::mouseClick(&card.header(), Qt::LeftButton, {}, card.header().rect().center());
    ASSERT_TRUE(part<QWidget>(u"applicationList"_s).isVisible());
    // The spinner stands for the pending scan and goes away once runDue() has carried it out.
    EXPECT_TRUE(part<ApplicationScanSpinner>(u"spinner"_s).isVisible());
    EXPECT_FALSE(part<ChosenApplicationRow>(u"chosenApplication"_s).isVisible());
    w.sys.scheduler.runDue();
    EXPECT_FALSE(part<ApplicationScanSpinner>(u"spinner"_s).isVisible());
    EXPECT_EQ(shownRows(), (QStringList { u"Safari"_s, u"XTerm"_s }));

    // "xt" is found in XTerm whatever the case of the letters, and not in Safari, which leaves one
    // row.
    QTest::keyClicks(&part<QLineEdit>(u"appSearchField"_s), u"xt"_s);
    ASSERT_EQ(shownRows(), QStringList { u"XTerm"_s });
    // The list receives its clicks on the viewport, and rowRect() gives the row's place there. Row
    // 0 is XTerm, as the assertion above makes sure.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, list().rowRect(0).center());
    // A choice closes the list and shows the chosen application in its place.
    EXPECT_FALSE(part<QWidget>(u"applicationList"_s).isVisible());
    ASSERT_TRUE(part<ChosenApplicationRow>(u"chosenApplication"_s).isVisible());
    EXPECT_EQ(part<ChosenApplicationRow>(u"chosenApplication"_s).application().name, u"XTerm"_s);
    EXPECT_EQ(part<ChipButton>(u"changeButton"_s).text(), u"Change"_s);
    EXPECT_EQ(
        part<QLabel>(u"sentence"_s).text(), u"Press F5 on your keyboard to instantly launch or switch to XTerm."_s);
    ASSERT_TRUE(card.header().look().badge);
    EXPECT_EQ(card.header().look().badge->text, u"XTerm"_s);

    // The same button opens and closes the list and changes its text accordingly: "Change" while
    // closed, "Done" while open.
    QTest::mouseClick(&part<ChipButton>(u"changeButton"_s), Qt::LeftButton);
    EXPECT_TRUE(part<QWidget>(u"applicationList"_s).isVisible());
    EXPECT_EQ(part<ChipButton>(u"changeButton"_s).text(), u"Done"_s);
    // The search text stayed, so the list still shows the match, marked as chosen.
    ASSERT_EQ(list().rows().rowCount(), 1);
    EXPECT_TRUE(list().rows().row(0).chosen);
}

TEST_F(OpenApplicationCardWidgetTest, BrowseOpensADialogForEntriesAndStoresTheChoice)
{
    QTest::mouseClick(&card.header(), Qt::LeftButton, {}, card.header().rect().center());
    QTest::mouseClick(&part<ChipButton>(u"browseButton"_s), Qt::LeftButton);
    // The dialog is a child of the card and the click returns while it is still open, so the test
    // can inspect it and answer it.
    QFileDialog *dialog = namedChild<QFileDialog>(card, u"browseDialog"_s);
    EXPECT_EQ(dialog->windowTitle(), u"Choose an application to assign to F5"_s);
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), u"Select Application"_s);
    EXPECT_EQ(dialog->nameFilters(), QStringList { u"Desktop entries (*.desktop)"_s });
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);

    // Stands in for the user's choice by sending the dialog's own signal. The file name without
    // ".desktop" becomes the stored id, com.apple.Safari.
    Q_EMIT dialog->fileSelected(u"/usr/share/applications/com.apple.Safari.desktop"_s);
    dialog->close();
    EXPECT_EQ(w.keyProfile.actionConfig(FKey::f5).customAppBundleId, u"com.apple.Safari"_s);
    // This test never runs the scheduler, so the name has to be found without waiting for the
    // list's scan.
    EXPECT_EQ(part<ChosenApplicationRow>(u"chosenApplication"_s).application().name, u"Safari"_s);
    EXPECT_FALSE(part<QWidget>(u"applicationList"_s).isVisible());
}

TEST_F(OpenApplicationCardWidgetTest, BrowseOpensInAnExistingFolderWithNoNameTyped)
{
    // The first folder is missing: the dialog would open its parent with "applications" typed in.
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString applications = data.filePath(u"applications"_s);
    ASSERT_TRUE(QDir().mkpath(applications));
    // Two folders in order of preference, of which only the second exists on disk. Real folders
    // are needed because the file dialog looks at the real file system.
    w.sys.applicationFolders.setSystemFolders({ data.filePath(u"missing/applications"_s), applications });
    w.sys.applicationFolders.addFolder(applications);

    QTest::mouseClick(&card.header(), Qt::LeftButton, {}, card.header().rect().center());
    QTest::mouseClick(&part<ChipButton>(u"browseButton"_s), Qt::LeftButton);
    QFileDialog *dialog = namedChild<QFileDialog>(card, u"browseDialog"_s);
    // The missing folder is passed over and the dialog starts in the next one.
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(applications).absolutePath());
    // This is the object name Qt gives the name field of its own, non-native file dialog. The
    // assertion keeps a missing field from being dereferenced.
    auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QString());
    dialog->close();
}

} // namespace
} // namespace tobrin::test
