#pragma once

#include "Tobrin/configuration_views/InstalledApplicationChooser.h"
#include "Tobrin/view_kit/ApplicationListModel.h"
#include "Tobrin/view_kit/Badge.h"
#include "Tobrin/view_kit/FontWeight.h"
#include "Tobrin/view_kit/Srgb.h"

#include <QObject>

#include <optional>

namespace tobrin {

// What the open-application card of the action picker shows and does for the picker's key: its header with the
// chosen application's name, the chosen application with "Change"/"Done", the searchable list of installed
// applications, and the sentence saying what the key will do. It keeps no state of its own: everything is read
// from the key's stored configuration and the picker's chooser each time it is asked.
class OpenApplicationCardPresenter : public QObject {
    Q_OBJECT
public:
    static constexpr QStringView symbol = u"arrow.up.forward.app.fill";
    static constexpr QStringView title = u"Open application";
    static constexpr QStringView subtitle = u"Launch or switch to any installed application on your Mac";
    static constexpr QStringView fallbackIconSymbol = u"app.fill";
    static constexpr QStringView searchSymbol = u"magnifyingglass";
    static constexpr QStringView searchPlaceholder = u"Search installed apps...";
    static constexpr QStringView browseSymbol = u"folder";
    static constexpr QStringView browseTitle = u"Browse...";
    static constexpr QStringView browseHelp = u"Select any application bundle from your Mac";
    static constexpr QStringView checkmarkSymbol = u"checkmark";

    struct ChosenApplication {
        QString name;
        // The id, else the path, else empty.
        QString detail;
        // The icon value to draw; none: the fallback symbol in the accent colour.
        std::optional<QString> icon;
    };

    struct ChangeButton {
        QString symbol;
        QString title;
    };

    // How a row of the list looks, chosen or not.
    struct RowLook {
        Srgb fill;
        FontSpec nameFont;
        Srgb nameColour;
    };
    static RowLook rowLook(bool chosen);

    OpenApplicationCardPresenter(KeyProfile &profile, InstalledApplicationChooser &chooser, QObject *parent = nullptr);

    InstalledApplicationChooser &chooser() { return m_chooser; }
    const InstalledApplicationChooser &chooser() const { return m_chooser; }
    // The key's configuration as stored now (or its default).
    ConfiguredAction config() const;

    // The key's action is to open an application.
    bool isSelected() const;
    // A name, id or path is stored and not empty.
    bool hasApplication() const;
    // The name badge of the header; only for a stored, non-empty name.
    std::optional<Badge> nameBadge() const;
    // The subtitle shows while the picker searches and the card is not selected.
    bool showsSubtitle(bool pickerIsSearching) const { return pickerIsSearching && !isSelected(); }

    // The chosen application's row shows for a stored, non-empty name.
    bool showsChosenApplication() const;
    ChosenApplication chosenApplication() const;
    ChangeButton changeButton() const;

    // The list shows while the card is selected and either held open or no application is stored.
    bool showsList() const;
    // Until the scan has delivered the list is a spinner; a scan that found nothing shows an empty list.
    bool showsSpinner() const { return !m_chooser.hasDeliveredApps(); }
    // The list's rows: the filtered applications, each with its id (or its path when it has none) under its name and
    // whether it is the chosen one.
    QList<ApplicationListRow> rows() const;

    // "Press F5 on your keyboard to instantly launch or switch to Safari."; "your application" when no name is
    // stored, or an empty one.
    QString sentence() const;

    // A tap on the card header: selects the action, opens the list when no application is stored, and scans.
    void tapHeader();
    // A tap on a row: stores that application and closes the list; the search text stays.
    void chooseRow(const InstalledApplication &app);
    // "Change" opens the list, "Done" closes it; either scans when no scan ran yet.
    void toggleList();
    // Whether the card is on screen. While it is and selected (also when its key or the key's action changes under
    // it), the list is made ready without a tap.
    void setOnScreen(bool onScreen);

Q_SIGNALS:
    void changed();

private:
    void loadWhenShownSelected();

    KeyProfile &m_profile;
    InstalledApplicationChooser &m_chooser;
    bool m_onScreen = false;
};

} // namespace tobrin
