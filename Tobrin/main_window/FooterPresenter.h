#pragma once

#include "Tobrin/view_kit/Srgb.h"

#include <QObject>
#include <QString>

namespace tobrin {

class BackgroundModeManager;
class BatteryHelper;
class MainContentPresenter;
class StatusLine;
class Workspace;

// The bar along the bottom of the studio window: the battery, the background mode (which opens the settings
// sheet) and the link to the desktop's keyboard settings.
class FooterPresenter : public QObject {
    Q_OBJECT
public:
    struct Battery {
        QString text;
        QString symbol;
        QString signalSymbol;
    };

    struct BackgroundButton {
        QString symbol;
        QString text;
        Srgb stroke;
        QString tooltip;
    };

    static constexpr QStringView keyboardSettingsSymbol = u"gearshape";
    static constexpr QStringView keyboardSettingsText = u"macOS Keyboard Settings";
    static constexpr QStringView keyboardSettingsUrl
        = u"x-apple.systempreferences:com.apple.Keyboard-Settings.extension";
    static constexpr QStringView noKeyboardSettingsText = u"No keyboard settings tool installed";

    FooterPresenter(BatteryHelper &battery, BackgroundModeManager &bgManager, MainContentPresenter &content,
        Workspace &workspace, StatusLine &statusLine, QObject *parent = nullptr);

    Battery battery() const;
    BackgroundButton backgroundButton() const;

    // Opens the settings sheet.
    void openBackgroundSettings();
    // Asks the workspace to show the keyboard settings; where nothing opens, the status line says so as a failure.
    void openKeyboardSettings();

Q_SIGNALS:
    void changed();

private:
    BatteryHelper &m_battery;
    BackgroundModeManager &m_bgManager;
    MainContentPresenter &m_content;
    Workspace &m_workspace;
    StatusLine &m_statusLine;
};

} // namespace tobrin
