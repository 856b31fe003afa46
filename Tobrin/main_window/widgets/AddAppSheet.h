#pragma once

#include "Tobrin/main_window/AddAppSheetPresenter.h"

#include <QDialog>
#include <QList>

#include <memory>

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace tobrin {

class ApplicationListView;
class ChipButton;
class SymbolWidget;

// The sheet that adds an application profile: a window-modal dialog of fixed size with a header, a search field,
// and the installed applications (or, while a search matches nothing, an empty state). It draws what its presenter
// says; a click on a row adds that application's profile and closes the sheet. Showing it starts a scan. Tests and
// the scenario runner find each part by its object name; the applications are painted rows inside "list".
class AddAppSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize kSize { 440, 480 };

    explicit AddAppSheet(std::unique_ptr<AddAppSheetPresenter> presenter, QWidget *parent = nullptr);

    // Builds a sheet over the parent window, shows it and starts its scan; it deletes itself once closed. This is
    // how a window presents it.
    static AddAppSheet *present(QWidget *parent, std::unique_ptr<AddAppSheetPresenter> presenter);

    AddAppSheetPresenter &presenter() { return m_presenter; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeHeader();
    QWidget *makeSearchRow();
    QWidget *makeEmptyState();
    // Shows what the presenter says now; rows are kept and updated in place.
    void refresh();

    std::unique_ptr<AddAppSheetPresenter> m_owned;
    AddAppSheetPresenter &m_presenter;
    ChipButton *m_closeButton = nullptr;
    QWidget *m_searchBox = nullptr;
    SymbolWidget *m_searchIcon = nullptr;
    QLineEdit *m_searchField = nullptr;
    ChipButton *m_clearButton = nullptr;
    QStackedWidget *m_body = nullptr;
    ApplicationListView *m_list = nullptr;
    QWidget *m_emptyState = nullptr;
    QLabel *m_emptyMessage = nullptr;
    ChipButton *m_clearSearchButton = nullptr;
};

} // namespace tobrin
