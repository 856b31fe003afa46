#pragma once

#include "Tobrin/view_kit/FontWeight.h"
#include "Tobrin/view_kit/Srgb.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>

namespace tobrin {

class BackgroundModeManager;
class FnKeyModeHelper;
class InterceptionState;
class KeyboardTactileEngine;
class KeyProfile;
class MainContentPresenter;

// The six quick controls at the right end of the header, in their order. None keeps state: each is worked out
// afresh from the shared objects, so a change made in the tray menu or the settings sheet shows at once.
class QuickControlsPresenter : public QObject {
    Q_OBJECT
public:
    enum class Control : std::uint8_t { settings, backgroundMode, master, backlight, sound, resetProfile };

    struct Chip {
        Control control;
        QString id;
        QString symbol;
        Srgb symbolColour;
        // Empty for the icon-only controls.
        QString text;
        Srgb textColour;
        Srgb fill;
        Srgb stroke;
        double cornerRadius;
        double horizontalPadding;
        double verticalPadding;
        QString tooltip;
        bool enabled;
    };

    // The master switch's status dot, text and switch.
    struct MasterSwitch {
        bool on;
        Srgb dotColour;
        bool dotGlows;
        QString text;
        Srgb textColour;
        Srgb fill;
        Srgb stroke;
        QString tooltip;
    };

    QuickControlsPresenter(KeyProfile &profile, const InterceptionState &interception, FnKeyModeHelper &fnHelper,
        BackgroundModeManager &bgManager, KeyboardTactileEngine &tactile, MainContentPresenter &content,
        QObject *parent = nullptr);

    // The five buttons, in their order (the master switch has its own form).
    QList<Chip> chips() const;
    Chip chip(Control control) const;
    MasterSwitch masterSwitch() const;

    // Settings and background mode open the same sheet.
    void openSettings();
    // Writes the master switch; turning it off then puts the system's function-key mode back.
    void setMaster(bool on);
    void cycleBacklight();
    void toggleSound();
    // Removes every customization of the profile open in the editor, without asking; nothing when there is none.
    void resetProfile();

Q_SIGNALS:
    void changed();

private:
    KeyProfile &m_profile;
    const InterceptionState &m_interception;
    FnKeyModeHelper &m_fnHelper;
    BackgroundModeManager &m_bgManager;
    KeyboardTactileEngine &m_tactile;
    MainContentPresenter &m_content;
};

} // namespace tobrin
