#pragma once

#include "Tobrin/view_kit/Srgb.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>

namespace tobrin {

class AccessibilityHelper;
class FnKeyModeHelper;
class KeyProfile;
class MainContentPresenter;

// The row above the drawn keyboard (the colour legend, the two group switches, Settings and "Restore Defaults")
// and the permission banner under the header.
class SettingsRowPresenter : public QObject {
    Q_OBJECT
public:
    enum class Group : std::uint8_t { functionKeys, otherKeys };

    struct GroupCard {
        Group group;
        QString id;
        QString symbol;
        QString label;
        QString tooltip;
        bool switchOn;
        // Both switches wait for the master switch.
        bool switchEnabled;
        bool lit;
        Srgb symbolColour;
        Srgb labelColour;
        Srgb fill;
        Srgb stroke;
    };

    struct Button {
        QString id;
        QString symbol;
        QString text;
        Srgb content;
        Srgb fill;
        QString tooltip;
    };

    static constexpr QStringView bannerSymbol = u"exclamationmark.shield.fill";
    static constexpr QStringView bannerTitle = u"Accessibility Permission Required";
    static constexpr QStringView bannerText
        = u"To intercept and remap physical hardware keys, Tobrin needs Accessibility authorization.";
    static constexpr QStringView bannerButton = u"Authorize in System Settings";
    static constexpr QStringView customizableText = u"Customizable";
    static constexpr QStringView customizedText = u"Customized (Turns Mint Teal)";
    static constexpr QStringView legendTooltip
        = u"F1–F12, Caps Lock, Globe/Fn, Right ⌥, and Right ⌘ are customizable with cyan borders. Once customized, "
          u"they turn vibrant Mint Teal.";

    SettingsRowPresenter(KeyProfile &profile, FnKeyModeHelper &fnHelper, AccessibilityHelper &accessibility,
        MainContentPresenter &content, QObject *parent = nullptr);

    QList<GroupCard> groupCards() const;
    // Settings, then "Restore Defaults".
    QList<Button> buttons() const;

    // Writes the group's switch; turning the function keys off then puts the system's function-key mode back.
    void setGroupSwitch(Group group, bool on);
    void openSettings();
    // Turns interception off and puts the function-key mode back; the group switches and mappings stay.
    void restoreDefaults();
    // The banner's button: asks for the permission again; the banner stays until the engine has it.
    void authorize();

Q_SIGNALS:
    void changed();

private:
    KeyProfile &m_profile;
    FnKeyModeHelper &m_fnHelper;
    AccessibilityHelper &m_accessibility;
    MainContentPresenter &m_content;
};

} // namespace tobrin
