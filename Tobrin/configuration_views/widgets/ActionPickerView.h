#pragma once

#include "Tobrin/configuration_views/ActionPickerPresenter.h"
#include "Tobrin/configuration_views/widgets/PickerEntryFactory.h"
#include "Tobrin/configuration_views/widgets/PickerSectionWidget.h"
#include "Tobrin/view_kit/widgets/ShownRefresh.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QScrollArea;

namespace tobrin {

class BadgeWidget;
class ChipButton;
class CustomizationBanner;
class PickerSearchBar;

// The action picker for one key: a fixed column 330 wide with the header, the customization banner, the search
// bar, the scrolling list (the five sections, or the search results) and the footer with the reset button. It
// draws what its presenter says, hands every press to it, and updates in place when the store changes. Showing
// another key keeps its search text and collapsed sections, ends the typing in a card's field first (the focus
// never stays in a field that now shows the other key) and keeps the list where it is unless the key's selected
// entry is out of view; the close button asks the host to close it. Off screen it updates nothing: a use counted
// or a binding changed meanwhile shows when it is shown. Tests and the scenario runner find each part
// by its object name ("pickerTitle", "section.<id>", "actionList", "emptySearchState", "resetButton" …).
class ActionPickerView : public QWidget {
    Q_OBJECT
public:
    explicit ActionPickerView(std::unique_ptr<ActionPickerPresenter> presenter, QWidget *parent = nullptr);
    ~ActionPickerView() override;

    ActionPickerPresenter &presenter() { return m_presenter; }
    void setKey(FKey key);
    // Ends the typing in a card's field and any recording, before another key or a sheet is shown.
    void finishEditing();

    // The entry of an action as a person finds it: in the search results while searching, else in its own
    // section of the catalogue (the frequently-used copy aside); null while it is not on screen.
    PickerEntryWidget *entryFor(KeyAction action);

private:
    PickerSectionWidget &section(PickerSection section) { return *m_sections.at(static_cast<std::size_t>(section)); }
    QWidget *makeHeader();
    QWidget *makeList();
    QWidget *makeFooter();
    void refresh();
    void scrollToTop();
    // Scrolls the list to the shown key's selected entry unless it is in view already.
    void showSelectedEntry();

    std::unique_ptr<ActionPickerPresenter> m_owned;
    ActionPickerPresenter &m_presenter;
    ShownRefresh m_refresh;
    QLabel *m_title = nullptr;
    ChipButton *m_paused = nullptr;
    BadgeWidget *m_keyChip = nullptr;
    ChipButton *m_close = nullptr;
    CustomizationBanner *m_banner = nullptr;
    PickerSearchBar *m_searchBar = nullptr;
    QScrollArea *m_list = nullptr;
    std::array<PickerSectionWidget *, 6> m_sections {};
    QWidget *m_empty = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyMessage = nullptr;
    ChipButton *m_emptyClear = nullptr;
    ChipButton *m_reset = nullptr;
};

} // namespace tobrin
