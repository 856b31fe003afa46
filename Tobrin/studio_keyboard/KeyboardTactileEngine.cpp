/*
 * Lights the pressed key, plays its click, gives the haptic tap, and puts the key out again. Both
 * kinds of press go through press(), which does the three in that order and then replaces the one
 * release timer. A single identifier holds the lit key, so a new press takes over from the
 * previous one. The key goes out through releaseKey() or through the timer, and both first check
 * that it is still the lit one. Observers on the application and the studio window start the timer
 * for a key whose release can no longer be seen.
 */
#include "Tobrin/studio_keyboard/KeyboardTactileEngine.h"

#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/model/Settings.h"
#include "Tobrin/platform/ApplicationShell.h"
#include "Tobrin/platform/HapticFeedback.h"
#include "Tobrin/platform/SettingsStore.h"

#include <QPointer>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

QStringList KeyboardTactileEngine::defaultClickSoundFiles()
{
    return { u"/usr/share/sounds/freedesktop/stereo/audio-volume-change.oga"_s };
}

KeyboardTactileEngine::KeyboardTactileEngine(const KeyProfile &profile, SettingsStore &settings, Scheduler &scheduler,
    ApplicationShell &shell, StudioWindowService &studioWindow, ClickSound &clickSound, HapticFeedback &haptics,
    const QStringList &clickSoundFiles, QObject *parent)
    : QObject(parent)
    , m_profile(profile)
    , m_settings(settings)
    , m_scheduler(scheduler)
    , m_shell(shell)
    , m_studioWindow(studioWindow)
    , m_clickSound(clickSound)
    , m_haptics(haptics)
{
    // Read only when stored, so a first run writes nothing.
    if (hasSetting(m_settings, setting::soundEnabled.key))
        setSoundEnabled(readSetting(m_settings, setting::soundEnabled));
    if (hasSetting(m_settings, setting::backlightLevel.key))
        setBacklightLevel(readSetting(m_settings, setting::backlightLevel));
    setupSound(clickSoundFiles);
    // The three observers share one handler, which asks for the current state itself, so it does
    // not matter which of them fires or in what order.
    m_activationObserver = m_shell.addActivationObserver([this] { releaseSightChanged(); });
    m_deactivationObserver = m_shell.addDeactivationObserver([this] { releaseSightChanged(); });
    m_studioWindowObserver = m_studioWindow.addChangeObserver([this] { releaseSightChanged(); });
}

KeyboardTactileEngine::~KeyboardTactileEngine()
{
    // The callbacks hold a bare this, so they and the timer have to be gone before the engine is.
    // A next-turn step already queued is not cancelled here; it checks its own QPointer instead.
    m_shell.removeActivationObserver(m_activationObserver);
    m_shell.removeDeactivationObserver(m_deactivationObserver);
    m_studioWindow.removeChangeObserver(m_studioWindowObserver);
    if (m_releaseTimer)
        m_scheduler.cancel(*m_releaseTimer);
}

void KeyboardTactileEngine::setSoundEnabled(bool on)
{
    // The member is set before the signal, so a slot that reads the property back gets the new
    // value. The same order holds for the backlight level.
    m_soundEnabled = on;
    writeSetting(m_settings, setting::soundEnabled, on);
    Q_EMIT soundEnabledChanged();
}

void KeyboardTactileEngine::setBacklightLevel(double level)
{
    m_backlightLevel = level;
    writeSetting(m_settings, setting::backlightLevel, level);
    Q_EMIT backlightLevelChanged();
}

void KeyboardTactileEngine::setupSound(const QStringList &files)
{
    for (const QString &file : files) {
        // The first file that yields a non-zero id wins and the rest are not tried. When none
        // does, the id stays 0 and playTactileClick() falls back to the system key click.
        if (const ClickSound::SoundId id = m_clickSound.registerSound(file)) {
            m_clickSoundId = id;
            return;
        }
    }
}

void KeyboardTactileEngine::setPressedKeyId(std::optional<QString> keyId)
{
    m_pressedKeyId = std::move(keyId);
    Q_EMIT pressedKeyIdChanged();
}

void KeyboardTactileEngine::triggerKeyPress(const QString &keyId, bool playSound)
{
    press(keyId, playSound, std::nullopt);
}

void KeyboardTactileEngine::tapKey(const QString &keyId, bool playSound) { press(keyId, playSound, kReleaseDelay); }

void KeyboardTactileEngine::press(const QString &keyId, bool playSound, std::optional<double> releaseDelay)
{
    // Identifiers beginning with "key_" leave the lit key as it is, but the click and the tap
    // below still follow.
    if (!keyId.startsWith(u"key_"))
        setPressedKeyId(keyId);
    // The master switch is tested here and not in playTactileClick(), so that toggleSound() can
    // click while interception is off.
    if (playSound && m_soundEnabled && m_profile.isInterceptionEnabled())
        playTactileClick();
    if (m_shell.isActive())
        performHapticTap();

    // Only the most recent press puts its key out; an older timer never fires.
    if (m_releaseTimer) {
        m_scheduler.cancel(*m_releaseTimer);
        m_releaseTimer.reset();
    }
    if (releaseDelay)
        startReleaseTimer(keyId, *releaseDelay);
    else if (!seesReleases())
        startReleaseTimer(keyId, kUnseenReleaseDelay);
}

void KeyboardTactileEngine::startReleaseTimer(const QString &keyId, double delay)
{
    m_releaseTimer = m_scheduler.after(delay, [this, keyId] {
        // Clearing the id first keeps m_releaseTimer meaning "a timer is pending", which press()
        // and releaseSightChanged() rely on. The key goes out a turn later, when the engine may be
        // gone or another key lit, hence the pointer check and the comparison.
        m_releaseTimer.reset();
        m_scheduler.nextTurn([engine = QPointer(this), keyId] {
            if (engine && engine->m_pressedKeyId == keyId)
                engine->setPressedKeyId(std::nullopt);
        });
    });
}

bool KeyboardTactileEngine::seesReleases() const
{
    return m_shell.isActive() && m_studioWindow.isStudioWindowVisible();
}

void KeyboardTactileEngine::releaseSightChanged()
{
    // A key lit while releases were seen waits for its key-up; once they can no longer be seen, the stand-in
    // starts, so no key stays lit for good.
    if (m_pressedKeyId && !m_releaseTimer && !seesReleases())
        startReleaseTimer(*m_pressedKeyId, kUnseenReleaseDelay);
}

void KeyboardTactileEngine::releaseKey(const QString &keyId)
{
    if (m_pressedKeyId && *m_pressedKeyId == keyId)
        setPressedKeyId(std::nullopt);
}

void KeyboardTactileEngine::toggleSound()
{
    setSoundEnabled(!m_soundEnabled);
    if (m_soundEnabled)
        playTactileClick();
}

double KeyboardTactileEngine::nextBacklightLevel(double level)
{
    // The bounds lie between the steps, not on them, so a level that is slightly off or stored by
    // hand still moves on: 0.35 goes to 0.7, 0.85 to 1.0, and a negative level to 0.35.
    if (level < 0.1)
        return 0.35;
    if (level < 0.5)
        return 0.7;
    if (level < 0.9)
        return 1.0;
    return 0.0; // 0.9 and above, and a level that is no number
}

void KeyboardTactileEngine::cycleBacklight() { setBacklightLevel(nextBacklightLevel(m_backlightLevel)); }

QString KeyboardTactileEngine::percentText(double level)
{
    // std::round takes halves away from zero. A level typed into the settings by hand may be no number or too
    // large for a whole number; it shows a placeholder rather than an undefined conversion.
    const double percent = std::round(level * 100.0);
    // A double holds 2^63 exactly but not the largest qint64, one less. The upper test therefore
    // excludes the limit itself, while -2^63 still fits and passes.
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (!std::isfinite(percent) || percent >= limit || percent < -limit)
        return kUnknownPercentText.toString();
    return QString::number(static_cast<qint64>(percent)) + u'%';
}

void KeyboardTactileEngine::playTactileClick()
{
    if (m_soundEnabled)
        m_clickSound.play(m_clickSoundId != 0 ? m_clickSoundId : ClickSound::kSystemKeyClick);
}

void KeyboardTactileEngine::performHapticTap() { m_haptics.performAlignmentTap(); }

} // namespace tobrin
