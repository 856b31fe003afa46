#pragma once

#include "Tobrin/model/Settings.h"
#include "Tobrin/platform/ApplicationShell.h"
#include "Tobrin/platform/ClickSound.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/platform/StudioWindowService.h"
#include "Tobrin/platform/TactileService.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace tobrin {

class HapticFeedback;
class KeyProfile;
class SettingsStore;

// Mirrors key presses on the drawn studio keyboard: the key drawn pressed, the click, the haptic tap, and the two
// settings of the drawn keyboard (click sound on or off, backlight level). The backlight only changes the picture,
// never the machine's keyboard light. Main thread only.
class KeyboardTactileEngine : public QObject, public TactileService {
    Q_OBJECT
    Q_PROPERTY(bool isSoundEnabled READ isSoundEnabled WRITE setSoundEnabled NOTIFY soundEnabledChanged)
    Q_PROPERTY(double backlightLevel READ backlightLevel WRITE setBacklightLevel NOTIFY backlightLevelChanged)
    Q_PROPERTY(QString backlightPercentText READ backlightPercentText NOTIFY backlightLevelChanged)

public:
    // How long a tapped key stays lit: a click on the drawn key has no release to wait for.
    static constexpr double kReleaseDelay = 0.12;
    // How long a key that went down stays lit when its release cannot be seen: after its most recent press made
    // while the program cannot see releases, or from the moment it stops seeing them (the studio window hidden or
    // the program inactive) while the key is lit. Longer than a keyboard's wait before it repeats.
    static constexpr double kUnseenReleaseDelay = 2.0;
    // Shown for a stored level that is no number or too large to show as a whole percentage.
    static constexpr QStringView kUnknownPercentText = u"—%";

    // The click sound files tried in order at creation: the desktop sound theme's short tick.
    static QStringList defaultClickSoundFiles();

    // Reads the two settings when they are stored (writing them back) and registers the click sound once, trying
    // the files in order; writes nothing when no setting is stored. Key releases reach the program while it is
    // active with the studio window shown.
    KeyboardTactileEngine(const KeyProfile &profile, SettingsStore &settings, Scheduler &scheduler,
        ApplicationShell &shell, StudioWindowService &studioWindow, ClickSound &clickSound, HapticFeedback &haptics,
        const QStringList &clickSoundFiles = defaultClickSoundFiles(), QObject *parent = nullptr);
    ~KeyboardTactileEngine() override;

    bool isSoundEnabled() const { return m_soundEnabled; }
    // Stores the value at every assignment and announces it, also when unchanged.
    void setSoundEnabled(bool on);
    double backlightLevel() const { return m_backlightLevel; }
    // Stores the level unclamped at every assignment and announces it, also when unchanged.
    void setBacklightLevel(double level);
    // The identifier of the key drawn pressed; none while no key is lit.
    const std::optional<QString> &pressedKeyId() const { return m_pressedKeyId; }

    // A key went down: lights it (unless its identifier begins with "key_"), clicks when asked while the sound and
    // the master switch are on, taps while the program is active, and keeps it lit until its release, however long
    // it is held. Only while releases cannot be seen does the press (re)start the timer that stands in for one.
    void triggerKeyPress(const QString &keyId, bool playSound) override;
    // A press with no release to come, a click on the drawn key: as above, lit for kReleaseDelay.
    void tapKey(const QString &keyId, bool playSound);
    // Puts the key out when it is the one lit; the release timer keeps running.
    void releaseKey(const QString &keyId) override;
    // Flips the sound switch; turning it on clicks once, whatever the master switch says.
    void toggleSound();
    // Steps the level along 0.35, 0.7, 1.0, 0.0; any level of 0.9 or more (or no number) goes to 0.0.
    void cycleBacklight();
    // The level as a whole percentage with halves away from zero ("85%").
    QString backlightPercentText() const { return percentText(m_backlightLevel); }
    static QString percentText(double level);
    static double nextBacklightLevel(double level);

    // The click, when the sound switch is on.
    void playTactileClick();
    void performHapticTap();

Q_SIGNALS:
    void soundEnabledChanged();
    void backlightLevelChanged();
    void pressedKeyIdChanged();

private:
    void setupSound(const QStringList &files);
    void setPressedKeyId(std::optional<QString> keyId);
    // Lights the key; without a delay it stays lit until its release, or the stand-in's delay when releases
    // cannot be seen.
    void press(const QString &keyId, bool playSound, std::optional<double> releaseDelay);
    void startReleaseTimer(const QString &keyId, double delay);
    bool seesReleases() const;
    void releaseSightChanged();

    const KeyProfile &m_profile;
    SettingsStore &m_settings;
    Scheduler &m_scheduler;
    ApplicationShell &m_shell;
    StudioWindowService &m_studioWindow;
    ClickSound &m_clickSound;
    HapticFeedback &m_haptics;

    bool m_soundEnabled = setting::soundEnabled.defaultValue;
    double m_backlightLevel = setting::backlightLevel.defaultValue;
    std::optional<QString> m_pressedKeyId;
    std::optional<Scheduler::TimerId> m_releaseTimer;
    ApplicationShell::ObserverId m_activationObserver = 0;
    ApplicationShell::ObserverId m_deactivationObserver = 0;
    StudioWindowService::ObserverId m_studioWindowObserver = 0;
    // The registered click sound; 0 when no file could be registered.
    ClickSound::SoundId m_clickSoundId = 0;
};

} // namespace tobrin
