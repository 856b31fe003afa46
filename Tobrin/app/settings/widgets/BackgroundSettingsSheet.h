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
// starts on the keyboard tab, and it closes itself with its close and "Done" buttons.
class BackgroundSettingsSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize kSize { 560, 530 };

    explicit BackgroundSettingsSheet(std::unique_ptr<BackgroundSettingsPresenter> presenter, QWidget *parent = nullptr);

    BackgroundSettingsPresenter &presenter() { return m_presenter; }

    // The parts, for tests and the scenario runner; each also carries an object name.
    SettingsToggleCard &card(BackgroundSettingsPresenter::Card card) { return *m_cards.at(static_cast<size_t>(card)); }
    SettingsToggleCard &startupCard() { return *m_startupCard; }
    DockModeCardButton &modeCard(StartupDockMode mode) { return *m_modeCards.at(static_cast<size_t>(mode)); }
    ChipButton &tabButton(SettingsTab tab) { return *m_tabButtons.at(static_cast<size_t>(tab)); }
    QWidget &keyboardSection() { return *m_keyboardSection; }
    QWidget &startupSection() { return *m_startupSection; }
    QWidget &dockBehaviorSection() { return *m_dockSection; }
    SymbolWidget &headerIcon() { return *m_headerIcon; }
    QLabel &headerTitle() { return *m_headerTitle; }
    QLabel &headerSubtitle() { return *m_headerSubtitle; }
    SymbolWidget &statusDot() { return *m_statusDot; }
    QLabel &statusText() { return *m_statusText; }
    QLabel &bannerTitle() { return *m_bannerTitle; }
    QLabel &bannerText() { return *m_bannerText; }
    QLabel &dockHeading() { return *m_dockHeading; }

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
    QLabel *m_bannerTitle = nullptr;
    QLabel *m_bannerText = nullptr;
    QWidget *m_startupSection = nullptr;
    SettingsToggleCard *m_startupCard = nullptr;
    QWidget *m_dockSection = nullptr;
    QLabel *m_dockHeading = nullptr;
    std::array<DockModeCardButton *, 2> m_modeCards {};
    SymbolWidget *m_statusDot = nullptr;
    QLabel *m_statusText = nullptr;
};

} // namespace tobrin
