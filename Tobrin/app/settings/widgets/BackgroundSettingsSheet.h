#pragma once

#include "Tobrin/app/settings/BackgroundSettingsPresenter.h"

#include <QDialog>

#include <array>
#include <memory>

class QLabel;
class QScrollArea;

namespace tobrin {

class ChipButton;
class DockModeCardButton;
class SettingsToggleCard;
class SymbolWidget;

// The background settings sheet: a window-modal dialog of fixed size with a header, a tab bar, the selected tab's
// section in a scrolling body, and a footer with the status and the "Done" button. It draws what its presenter
// says and hands every click to it; a change of the store redraws it in place. Open it with open(); it always
// starts on the keyboard tab, and it closes itself with its close and "Done" buttons. Tests and the scenario runner
// find each part by its object name.
class BackgroundSettingsSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize kSize { 560, 530 };

    explicit BackgroundSettingsSheet(std::unique_ptr<BackgroundSettingsPresenter> presenter, QWidget *parent = nullptr);

    BackgroundSettingsPresenter &presenter() { return m_presenter; }

private:
    QWidget *makeHeader();
    QWidget *makeTabBar();
    QWidget *makeKeyboardSection();
    QWidget *makeStartupSection();
    QWidget *makeFooter();
    // Shows what the presenter says now.
    void refresh();

    std::unique_ptr<BackgroundSettingsPresenter> m_owned;
    BackgroundSettingsPresenter &m_presenter;
    SymbolWidget *m_headerIcon = nullptr;
    QLabel *m_headerTitle = nullptr;
    QLabel *m_headerSubtitle = nullptr;
    std::array<ChipButton *, 2> m_tabButtons {};
    QScrollArea *m_body = nullptr;
    QWidget *m_keyboardSection = nullptr;
    std::array<SettingsToggleCard *, 3> m_cards {};
    QWidget *m_startupSection = nullptr;
    SettingsToggleCard *m_startupCard = nullptr;
    QWidget *m_dockSection = nullptr;
    std::array<DockModeCardButton *, 2> m_modeCards {};
    SymbolWidget *m_statusDot = nullptr;
    QLabel *m_statusText = nullptr;
};

} // namespace tobrin
