#pragma once

#include "Tobrin/app/StartupDockMode.h"
#include "Tobrin/view_kit/Badge.h"
#include "Tobrin/view_kit/Srgb.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>

namespace tobrin {

class BackgroundModeManager;
class FnKeyModeHelper;
class KeyProfile;

// The settings sheet's two tabs, in tab-bar order.
enum class SettingsTab : std::uint8_t { keyboardFlexibility, backgroundAndStartup };

// What the background settings sheet shows and what its controls do. It keeps only the selected tab; every switch
// is read from the profile store and the background mode manager when asked and written straight back, so a
// change made elsewhere (the tray menu) shows at once. A sheet builds a new presenter each time it opens, which
// therefore always starts on the keyboard tab.
class BackgroundSettingsPresenter : public QObject {
    Q_OBJECT
public:
    // The three switch cards of the keyboard tab, top to bottom.
    enum class Card : std::uint8_t { master, functionKeys, otherKeys };

    struct Header {
        QString symbol;
        QString title;
        QString subtitle;
    };

    struct TabButton {
        SettingsTab tab;
        QString title;
        QString symbol;
        bool selected;
        Srgb foreground;
        Srgb fill;
    };

    struct ToggleCard {
        Card card;
        QString symbol;
        double symbolSize;
        QString title;
        QString description;
        // In the title row after the title, in order.
        QList<Badge> badges;
        bool active;
        bool switchOn;
        bool switchEnabled;
        Srgb outline;
        Srgb discFill;
        Srgb symbolColour;
    };

    struct StartupCard {
        bool switchOn;
        Badge badge;
        Srgb outline;
        Srgb discFill;
        Srgb symbolColour;
    };

    struct ModeCard {
        StartupDockMode mode;
        QString title;
        QString symbol;
        QString subtitle;
        Badge tag;
        bool selected;
        Srgb outline;
        double outlineWidth;
        Srgb markColour;
        Srgb symbolColour;
        Srgb titleColour;
    };

    // Fixed texts and symbols of the sheet.
    static constexpr QStringView closeSymbol = u"xmark";
    static constexpr QStringView doneTitle = u"Done";
    static constexpr QStringView bannerSymbol = u"checkmark.shield.fill";
    static constexpr QStringView bannerTitle = u"Custom Options Are Always Preserved";
    static constexpr QStringView bannerText
        = u"Once you customize any key, your settings remain unchained until you reset or change them. Deactivating "
          u"a portion simply pauses its execution; toggling it back on immediately restores your custom actions.";
    static constexpr QStringView startupSymbol = u"power.circle.fill";
    static constexpr QStringView startupTitle = u"Open at Startup";
    static constexpr QStringView startupDescription
        = u"Automatically launches Tobrin when you start or log in to your Mac.";
    static constexpr QStringView startupHeading = u"WHAT TOBRIN DOES AT STARTUP";

    BackgroundSettingsPresenter(
        KeyProfile &profile, BackgroundModeManager &bgManager, FnKeyModeHelper &fnHelper, QObject *parent = nullptr);

    SettingsTab selectedTab() const { return m_selectedTab; }
    // Pressing a tab button; the tab already shown changes nothing.
    void selectTab(SettingsTab tab);

    Header header() const;
    QList<TabButton> tabButtons() const;
    // The footer's dot follows the three key switches on both tabs.
    Srgb statusIndicatorColor() const;
    // The footer's line: the key switches on the keyboard tab, the Dock mode at login on the startup tab.
    QString statusSummaryText() const;

    ToggleCard card(Card card) const;
    QList<ToggleCard> cards() const;
    // Flipping a card's switch: writes it, and turning the master or function-key switch off puts the system's
    // function-key mode back to the standard mode. Turning a switch on never touches that mode.
    void setSwitch(Card card, bool on);

    StartupCard startupCard() const;
    void setOpenAtStartup(bool on);
    // The Dock choice is offered only while the program opens at startup.
    bool showsDockBehaviorSection() const;
    QList<ModeCard> modeCards() const;
    // Stores the mode and applies it again, also when it is already the current one.
    void chooseMode(StartupDockMode mode);

    // The close and "Done" buttons.
    void close();

    // Stable names of the cards and tabs, as the widgets' object names and dumps use them.
    static QString cardId(Card card);
    static QString tabId(SettingsTab tab);

Q_SIGNALS:
    // Anything the sheet shows may have changed: a switch, a count, the Dock mode, the tab.
    void changed();
    void closeRequested();

private:
    KeyProfile &m_profile;
    BackgroundModeManager &m_bgManager;
    FnKeyModeHelper &m_fnHelper;
    SettingsTab m_selectedTab = SettingsTab::keyboardFlexibility;
};

} // namespace tobrin
