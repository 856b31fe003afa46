#pragma once

#include "Tobrin/engine/InterceptionState.h"
#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/FKey.h"
#include "Tobrin/platform/CoalescedTurn.h"
#include "Tobrin/platform/InputEvent.h"
#include "Tobrin/platform/InputSources.h"
#include "Tobrin/platform/Scheduler.h"

#include <QObject>
#include <QString>

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tobrin {

class Accessibility;
class ActionExecuting;
class ApplicationShell;
class Clock;
class KeyGrabPlanner;
class KeyProfile;
class RuntimeLog;
class StatusLine;
class StudioWindowService;
class TactileService;

// Takes over the customizable keys. Every road of keyboard input ends here: each event is judged (pass or
// swallow), presses and releases go to the key trigger, which de-duplicates one press arriving on several roads
// and hands an accepted press to the executor. Reports on the status line and in the runtime log it is given, and
// lights the key on the studio keyboard, once the press's own work is done: on the loop's next turn, once for a
// burst of presses. Main thread only.
class EventTapManager : public QObject {
    Q_OBJECT

public:
    // A press closer than this to the key's last accepted press is the same press.
    static constexpr double kMinimumPressInterval = 0.18;
    // While the key is still held, a press up to this long after its last accepted press is a duplicate.
    static constexpr double kHeldDuplicateWindow = 0.35;
    // How long the status line shows an accepted press.
    static constexpr double kPressStatusSeconds = 3.5;
    // How often the permission is checked while the taps are not running.
    static constexpr double kPermissionCheckSeconds = 2.0;

    // The road names that a press carries into the runtime log.
    struct SourceLabel {
        static constexpr QStringView eventTap = u"EventTap";
        static constexpr QStringView eventTapFlags = u"EventTap-Flags";
        static constexpr QStringView eventTapMedia = u"EventTap-Media";
        static constexpr QStringView hid = u"IOHID";
        static constexpr QStringView globalMonitor = u"GlobalMonitor";
        static constexpr QStringView globalMonitorFlags = u"GlobalMonitor-Flags";
        static constexpr QStringView globalMonitorMedia = u"GlobalMonitor-Media";
        static constexpr QStringView localMonitor = u"LocalMonitor";
        static constexpr QStringView localMonitorFlags = u"LocalMonitor-Flags";
        static constexpr QStringView localMonitorMedia = u"LocalMonitor-Media";
    };

    EventTapManager(KeyProfile &keyProfile, const Clock &clock, Scheduler &scheduler, StatusLine &statusLine,
        RuntimeLog &log, InputSources &inputSources, const Accessibility &accessibility,
        ApplicationShell &applicationShell, StudioWindowService &studioWindow, TactileService &tactile,
        QObject *parent = nullptr);
    ~EventTapManager() override;

    // Until an executor is set an accepted press is logged and shown but performs nothing.
    void setExecutor(ActionExecuting *executor) { m_executor = executor; }
    // The grab plan; while it is held aside (the shortcut recorder records in the program's window, which has the
    // keyboard) no road performs a key's action, so the keys reach that window as typed.
    void setKeyGrabs(const KeyGrabPlanner *keyGrabs) { m_keyGrabs = keyGrabs; }

    // Creates the taps when none is running. The first call also sets the manager up: it checks the permission
    // (which may already start the taps), installs the global and local monitors and the HID monitor, and from
    // then on checks again whenever the program becomes the active application.
    void start();
    // Removes the taps and both application event monitors when the taps are running; only a new manager
    // installs the monitors again.
    void stop();
    // Reads the permission and brings the taps and the 2.0 s permission check in line with it.
    void checkPermissionAndStart();

    // Makes one road through the input sources with this manager's handler; false when the system refuses it.
    bool createRoad(InputRoad road);
    // The handler a road delivers its events to.
    InputSources::Handler roadHandler(InputRoad road);

    // A press of the key from the named road: false when the master switch is off or the key runs nothing now,
    // true otherwise (also for a press absorbed as a duplicate). An accepted press runs its action first; its log
    // line, status text and light follow on the next turn.
    bool triggerPhysicalKey(FKey key, QStringView source);
    void releasePhysicalKey(FKey key);

    // The decisions of each road (see roadHandler). The taps answer pass or swallow; the local monitor answers
    // true to swallow; the HID and global monitors only observe.
    InputVerdict handleEvent(InputRoad tap, const InputEvent &event);
    void handleHIDKey(std::uint32_t page, std::uint32_t usage, bool isDown);
    void handleGlobalNSEvent(const InputEvent &event);
    bool handleLocalNSEvent(const InputEvent &event);

    // What the views read: whether the taps run and whether the permission is granted.
    const InterceptionState &state() const { return m_state; }
    bool isRunning() const { return m_state.isRunning(); }
    // Whether the permission check is scheduled.
    bool isMonitoringPermission() const { return m_permissionTimer != 0; }
    bool hasAccessibilityPermission() const { return m_state.hasAccessibilityPermission(); }
    // Whether the key's accepted press has not been followed by a release yet.
    bool isPhysicallyPressed(FKey key) const { return m_pressedPhysicalKeys.test(index(key)); }

private:
    static std::size_t index(FKey key) { return static_cast<std::size_t>(key); }

    void setUp();
    void startTaps();
    void startPermissionMonitor();
    void stopPermissionMonitor();
    void setupHIDManager();
    void removeRoad(InputRoad road);
    bool isProcessTrusted() const;

    // One event read as a transition of one of the program's keys: which key, from which kind of event, and
    // whether it presses, repeats or releases it. Each road applies its own policy to the reading.
    struct KeyEventReading {
        enum class Origin : std::uint8_t { key, modifier, media };
        enum class Transition : std::uint8_t { press, repeat, release };
        FKey key;
        Origin origin;
        Transition transition;
        // A modifier change of a key with no held state (Caps Lock): press and release alternate.
        bool alternates = false;
    };
    // The source label of a press, by origin.
    using SourceLabels = std::array<QStringView, 3>;
    static constexpr SourceLabels kTapLabels
        = { SourceLabel::eventTap, SourceLabel::eventTapFlags, SourceLabel::eventTapMedia };
    static constexpr SourceLabels kGlobalMonitorLabels
        = { SourceLabel::globalMonitor, SourceLabel::globalMonitorFlags, SourceLabel::globalMonitorMedia };
    static constexpr SourceLabels kLocalMonitorLabels
        = { SourceLabel::localMonitor, SourceLabel::localMonitorFlags, SourceLabel::localMonitorMedia };

    // None when the event is no key event of the program's keys.
    std::optional<KeyEventReading> read(const InputEvent &event) const;
    // Hands a press, with the key's binding as looked up for it, or a release to the trigger; a repeat does
    // nothing.
    void perform(const KeyEventReading &reading, const SourceLabels &labels, std::optional<ConfiguredAction> config);
    // The trigger with the binding already looked up for this press.
    bool triggerPhysicalKey(FKey key, QStringView source, std::optional<ConfiguredAction> config);

    // Each road reads an event once and hands the reading to its decision and to keepPressesWhole.
    InputVerdict tapDecision(const InputEvent &event, const std::optional<KeyEventReading> &reading);
    InputVerdict tapKeyDecision(const InputEvent &event, const std::optional<KeyEventReading> &reading);
    bool localDecision(const InputEvent &event, const std::optional<KeyEventReading> &reading);
    InputVerdict keepPressesWhole(
        InputRoad road, const InputEvent &event, const std::optional<KeyEventReading> &reading, InputVerdict verdict);

    bool isStudioVisible() const;
    bool isSummonShortcut(const InputEvent &event) const;
    // Whether a modifier change of the key is its press (else its release).
    bool modifierChangeIsPress(FKey key, std::uint64_t flags) const;

    void log(const QString &message);

    // What an accepted press reports once its action is under way. Its log line takes its place in the log at the
    // press and is made later, from the same title as the status text.
    struct PressReport {
        FKey key;
        QString source;
        ConfiguredAction config;
        // The status line's count of texts at the press: a text shown after it covers the press's own.
        std::uint64_t shownTexts;
        // Released before the report was made: the key is lit and put out together.
        bool released = false;
        QString title {};
        const QString &actionTitle();
    };
    // Shows what the presses since the last turn report: the last press's status text, unless a newer text came,
    // and each key's light while the studio keyboard is seen.
    void showPressReports();

    KeyProfile &m_keyProfile;
    const Clock &m_clock;
    Scheduler &m_scheduler;
    StatusLine &m_statusLine;
    RuntimeLog &m_log;
    InputSources &m_inputSources;
    const Accessibility &m_accessibility;
    ApplicationShell &m_applicationShell;
    StudioWindowService &m_studioWindow;
    TactileService &m_tactile;
    ActionExecuting *m_executor = nullptr;
    const KeyGrabPlanner *m_keyGrabs = nullptr;

    InterceptionState m_state;
    Scheduler::TimerId m_permissionTimer = 0;
    bool m_isSetUp = false;
    std::uint64_t m_activationObserver = 0;

    // Uptime of each key's last accepted press, in seconds; 0 for a key never accepted.
    std::array<double, kFKeyCount> m_lastHandledKeyTime {};
    std::bitset<kFKeyCount> m_pressedPhysicalKeys;

    // Per deciding road, the keys whose last press it passed on and whose release it has not seen: that release
    // is passed on too, so no application is left believing a key is held. Key and modifier events apart from
    // media keys, which are separate events of the same key.
    struct PassedPresses {
        std::bitset<kFKeyCount> keys;
        std::bitset<kFKeyCount> media;
    };
    std::array<PassedPresses, kInputRoadCount> m_passedPresses {};
    std::array<bool, kInputRoadCount> m_createdRoads {};

    std::vector<std::shared_ptr<PressReport>> m_pressReports;
    CoalescedTurn m_reportTurn;
};

} // namespace tobrin
