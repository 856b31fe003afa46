#include "Tobrin/engine/EventTapManager.h"

#include "Tobrin/engine/ActionExecuting.h"
#include "Tobrin/engine/KeyGrabPlanner.h"
#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/engine/StudioKeyIds.h"
#include "Tobrin/engine/SummonShortcut.h"
#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/Accessibility.h"
#include "Tobrin/platform/ApplicationShell.h"
#include "Tobrin/platform/Clock.h"
#include "Tobrin/platform/OwnEventMarker.h"
#include "Tobrin/platform/StudioWindowService.h"
#include "Tobrin/platform/TactileService.h"

#include <cmath>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// The modifier bit that tells whether a modifier key is down; 0 for keys whose changes alternate instead.
std::uint64_t heldFlagOf(FKey key)
{
    switch (key) {
    case FKey::rightOption:
        return ModifierFlag::option;
    case FKey::rightCommand:
        return ModifierFlag::command;
    case FKey::fnGlobe:
        return ModifierFlag::secondaryFn;
    default:
        return 0;
    }
}

bool isTapOffNotice(InputEventType type)
{
    return type == InputEventType::tapDisabledByTimeout || type == InputEventType::tapDisabledByUserInput;
}

// Whole microseconds, so that an interval of exactly 0.18 s is not taken as shorter because of binary fractions.
std::int64_t microseconds(double seconds) { return std::llround(seconds * 1e6); }

} // namespace

EventTapManager::EventTapManager(KeyProfile &keyProfile, const Clock &clock, Scheduler &scheduler,
    StatusLine &statusLine, RuntimeLog &log, InputSources &inputSources, const Accessibility &accessibility,
    ApplicationShell &applicationShell, StudioWindowService &studioWindow, TactileService &tactile, QObject *parent)
    : QObject(parent)
    , m_keyProfile(keyProfile)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_statusLine(statusLine)
    , m_log(log)
    , m_inputSources(inputSources)
    , m_accessibility(accessibility)
    , m_applicationShell(applicationShell)
    , m_studioWindow(studioWindow)
    , m_tactile(tactile)
    , m_reportTurn(scheduler, [this] { showPressReports(); })
{
}

EventTapManager::~EventTapManager()
{
    stopPermissionMonitor();
    if (m_activationObserver != 0)
        m_applicationShell.removeActivationObserver(m_activationObserver);
    // The handlers of the roads refer to this manager. Taken down without the stop's log line: whoever hears the
    // log may be gone already.
    for (int i = 0; i < kInputRoadCount; ++i) {
        if (m_createdRoads[static_cast<std::size_t>(i)])
            m_inputSources.remove(static_cast<InputRoad>(i));
    }
}

bool EventTapManager::createRoad(InputRoad road)
{
    const bool made = m_inputSources.create(road, roadHandler(road));
    // The HID monitor is kept even when its devices could not be opened.
    if (m_inputSources.exists(road))
        m_createdRoads[static_cast<std::size_t>(road)] = true;
    return made;
}

InputSources::Handler EventTapManager::roadHandler(InputRoad road)
{
    switch (road) {
    case InputRoad::sessionTap:
    case InputRoad::hidTap:
        return [this, road](const InputEvent &event) { return handleEvent(road, event); };
    case InputRoad::hidMonitor:
        return [this](const InputEvent &event) {
            // 1 is down, 0 is up; other values are not key transitions.
            if (event.value == 0 || event.value == 1)
                handleHIDKey(event.usagePage, event.usage, event.value == 1);
            return InputVerdict::pass;
        };
    case InputRoad::globalMonitor:
        return [this](const InputEvent &event) {
            handleGlobalNSEvent(event);
            return InputVerdict::pass;
        };
    case InputRoad::localMonitor:
        return [this](const InputEvent &event) {
            return handleLocalNSEvent(event) ? InputVerdict::swallow : InputVerdict::pass;
        };
    }
    return {};
}

void EventTapManager::removeRoad(InputRoad road)
{
    m_inputSources.remove(road);
    m_createdRoads[static_cast<std::size_t>(road)] = false;
}

// ---- start, stop and the permission monitor ----

void EventTapManager::start()
{
    if (!m_isSetUp) {
        setUp();
        m_isSetUp = true;
    }
    startTaps();
}

void EventTapManager::setUp()
{
    log(u"[Tobrin] Initializing EventTapManager..."_s);
    checkPermissionAndStart();
    // The monitors do not need the permission; they are installed once, whatever it says.
    createRoad(InputRoad::globalMonitor);
    createRoad(InputRoad::localMonitor);
    setupHIDManager();
    m_activationObserver = m_applicationShell.addActivationObserver([this] { checkPermissionAndStart(); });
}

void EventTapManager::setupHIDManager()
{
    // Kept even when its devices cannot be opened; nothing retries.
    const bool opened = createRoad(InputRoad::hidMonitor);
    log(u"[Tobrin] Hardware IOHIDManager active (status: "_s + (opened ? u"true"_s : u"false"_s) + u")."_s);
}

void EventTapManager::startTaps()
{
    if (m_state.isRunning())
        return;
    if (createRoad(InputRoad::sessionTap)) {
        m_inputSources.enable(InputRoad::sessionTap);
        log(u"[Tobrin] Session event tap active."_s);
    }
    if (createRoad(InputRoad::hidTap)) {
        m_inputSources.enable(InputRoad::hidTap);
        log(u"[Tobrin] HID event tap active."_s);
    }
    const bool ok = m_inputSources.exists(InputRoad::sessionTap) || m_inputSources.exists(InputRoad::hidTap);
    m_state.setIsRunning(ok);
    m_state.setHasAccessibilityPermission(ok);
    log(ok ? u"[Tobrin] Keyboard interception engine active."_s
           : u"[Tobrin] Failed to create CGEventTap. Awaiting accessibility authorization."_s);
}

void EventTapManager::stop()
{
    if (!m_state.isRunning())
        return;
    for (InputRoad tap : { InputRoad::sessionTap, InputRoad::hidTap }) {
        m_inputSources.disable(tap);
        removeRoad(tap);
    }
    removeRoad(InputRoad::globalMonitor);
    removeRoad(InputRoad::localMonitor);
    m_state.setIsRunning(false);
    log(u"[Tobrin] Event tap stopped."_s);
}

bool EventTapManager::isProcessTrusted() const { return m_accessibility.isTrusted(); }

void EventTapManager::checkPermissionAndStart()
{
    const bool trusted = isProcessTrusted();
    m_state.setHasAccessibilityPermission(trusted);
    if (!trusted) {
        if (m_state.isRunning())
            stop();
        if (m_permissionTimer == 0)
            startPermissionMonitor();
        return;
    }
    if (m_state.isRunning()) {
        // The system may have turned a tap off since.
        for (InputRoad tap : { InputRoad::sessionTap, InputRoad::hidTap }) {
            if (m_inputSources.exists(tap) && !m_inputSources.isEnabled(tap))
                m_inputSources.enable(tap);
        }
    } else {
        startTaps();
    }
    if (m_state.isRunning())
        stopPermissionMonitor();
}

void EventTapManager::startPermissionMonitor()
{
    if (m_state.hasAccessibilityPermission() && m_state.isRunning())
        return;
    stopPermissionMonitor();
    m_permissionTimer = m_scheduler.every(kPermissionCheckSeconds, [this] { checkPermissionAndStart(); });
}

void EventTapManager::stopPermissionMonitor()
{
    if (m_permissionTimer != 0)
        m_scheduler.cancel(std::exchange(m_permissionTimer, 0));
}

// ---- the key trigger ----

bool EventTapManager::triggerPhysicalKey(FKey key, QStringView source)
{
    return triggerPhysicalKey(key, source, m_keyProfile.runtimeCustomConfig(key));
}

bool EventTapManager::triggerPhysicalKey(FKey key, QStringView source, std::optional<ConfiguredAction> config)
{
    if (!m_keyProfile.isInterceptionEnabled() || (m_keyGrabs && m_keyGrabs->isHeld()))
        return false;
    if (!config)
        return false;

    const std::size_t i = index(key);
    const double now = m_clock.uptime();
    const std::int64_t sinceLast = microseconds(now - m_lastHandledKeyTime[i]);
    if (m_pressedPhysicalKeys.test(i)) {
        if (sinceLast <= microseconds(kHeldDuplicateWindow))
            return true;
        m_pressedPhysicalKeys.reset(i); // its release never came: the earlier press is stale
    }
    if (sinceLast < microseconds(kMinimumPressInterval))
        return true;

    m_pressedPhysicalKeys.set(i);
    m_lastHandledKeyTime[i] = now;
    auto report = std::make_shared<PressReport>(
        PressReport { key, source.toString(), std::move(*config), m_statusLine.shownTexts() });
    // The line's place comes before anything the action logs; its words are made after the action's output.
    m_log.writeLater([report]() -> QString {
        return u'[' + report->source + u"] Intercepted Physical "_s + rawValue(report->key) + u" -> Executing: "_s
            + report->actionTitle();
    });
    m_pressReports.push_back(report);
    m_reportTurn.request();
    Q_ASSERT_X(m_executor, "EventTapManager", "no executor set");
    // The action runs once the press is kept, never while the system holds the keyboard for the verdict.
    m_inputSources.runAfterVerdict([this, report = std::move(report)] {
        if (m_executor)
            m_executor->execute(report->config);
    });
    return true;
}

const QString &EventTapManager::PressReport::actionTitle()
{
    if (title.isNull())
        title = config.displayTitle();
    return title;
}

void EventTapManager::showPressReports()
{
    const std::vector<std::shared_ptr<PressReport>> reports = std::exchange(m_pressReports, {});
    if (reports.empty())
        return;
    PressReport &last = *reports.back();
    if (m_statusLine.shownTexts() == last.shownTexts)
        m_statusLine.show(
            u"Pressed physical "_s + rawValue(last.key) + u" → Executing "_s + last.actionTitle(), kPressStatusSeconds);
    if (!isStudioVisible())
        return;
    for (const std::shared_ptr<PressReport> &report : reports) {
        const QString name = rawValue(report->key);
        m_tactile.triggerKeyPress(name, report->config.action != KeyAction::minimizeWindow);
        if (report->released)
            m_tactile.releaseKey(name);
    }
}

void EventTapManager::releasePhysicalKey(FKey key)
{
    m_pressedPhysicalKeys.reset(index(key));
    // A light still to come goes out after it.
    for (auto report = m_pressReports.rbegin(); report != m_pressReports.rend(); ++report) {
        if ((*report)->key == key) {
            (*report)->released = true;
            return;
        }
    }
    if (isStudioVisible())
        m_tactile.releaseKey(rawValue(key));
}

// ---- state ----

void EventTapManager::log(const QString &message) { m_log.write(message); }

// ---- what the roads share ----

bool EventTapManager::isStudioVisible() const
{
    return m_applicationShell.isActive() && m_studioWindow.isStudioWindowVisible();
}

bool EventTapManager::isSummonShortcut(const InputEvent &event) const
{
    return event.type == InputEventType::keyDown && event.keyCode == SummonShortcut::keyCode
        && (event.flags & SummonShortcut::flags) == SummonShortcut::flags
        && m_studioWindow.isGlobalSummonShortcutEnabled();
}

bool EventTapManager::modifierChangeIsPress(FKey key, std::uint64_t flags) const
{
    if (const std::uint64_t held = heldFlagOf(key))
        return (flags & held) != 0;
    // Caps Lock and the rest report no held state: their changes alternate press and release.
    return !m_pressedPhysicalKeys.test(index(key));
}

std::optional<EventTapManager::KeyEventReading> EventTapManager::read(const InputEvent &event) const
{
    std::optional<FKey> key;
    KeyEventReading::Origin origin = KeyEventReading::Origin::key;
    KeyEventReading::Transition transition = KeyEventReading::Transition::release;
    bool alternates = false;
    switch (event.type) {
    case InputEventType::keyDown:
        key = fkeyFromKeyCode(event.keyCode);
        transition = event.autorepeat != 0 ? KeyEventReading::Transition::repeat : KeyEventReading::Transition::press;
        break;
    case InputEventType::keyUp:
        key = fkeyFromKeyCode(event.keyCode);
        break;
    case InputEventType::flagsChanged:
        key = fkeyFromKeyCode(event.keyCode);
        if (!key)
            return std::nullopt;
        origin = KeyEventReading::Origin::modifier;
        alternates = heldFlagOf(*key) == 0;
        if (modifierChangeIsPress(*key, event.flags))
            transition = KeyEventReading::Transition::press;
        break;
    case InputEventType::systemDefined:
        if (!event.isMediaKey())
            return std::nullopt;
        key = fkeyFromSystemKeyType(event.mediaKeyType());
        origin = KeyEventReading::Origin::media;
        if (event.mediaKeyIsDown())
            transition
                = event.mediaKeyRepeats() ? KeyEventReading::Transition::repeat : KeyEventReading::Transition::press;
        break;
    default:
        return std::nullopt;
    }
    if (!key)
        return std::nullopt;
    return KeyEventReading { *key, origin, transition, alternates };
}

void EventTapManager::perform(
    const KeyEventReading &reading, const SourceLabels &labels, std::optional<ConfiguredAction> config)
{
    switch (reading.transition) {
    case KeyEventReading::Transition::press:
        triggerPhysicalKey(reading.key, labels[static_cast<std::size_t>(reading.origin)], std::move(config));
        return;
    case KeyEventReading::Transition::release:
        releasePhysicalKey(reading.key);
        return;
    case KeyEventReading::Transition::repeat:
        return; // holding the key does not start a new press
    }
}

InputVerdict EventTapManager::keepPressesWhole(
    InputRoad road, const InputEvent &event, const std::optional<KeyEventReading> &reading, InputVerdict verdict)
{
    // The program's own strokes always come as whole pairs with the marker.
    if (event.userData == kOwnEventMarker)
        return verdict;
    // Alternating keys have no held state to leave behind; holding a key does not start a new press.
    if (!reading || reading->alternates || reading->transition == KeyEventReading::Transition::repeat)
        return verdict;
    PassedPresses &passed = m_passedPresses[static_cast<std::size_t>(road)];
    std::bitset<kFKeyCount> &held = reading->origin == KeyEventReading::Origin::media ? passed.media : passed.keys;
    const std::size_t i = index(reading->key);
    if (reading->transition == KeyEventReading::Transition::press) {
        held.set(i, verdict == InputVerdict::pass);
        return verdict;
    }
    if (held.test(i)) {
        held.reset(i);
        return InputVerdict::pass;
    }
    return verdict;
}

// ---- the event taps ----

InputVerdict EventTapManager::handleEvent(InputRoad tap, const InputEvent &event)
{
    // Each event is read once; the decision and the keeping of whole presses share the reading.
    const std::optional<KeyEventReading> reading = read(event);
    return keepPressesWhole(tap, event, reading, tapDecision(event, reading));
}

InputVerdict EventTapManager::tapDecision(const InputEvent &event, const std::optional<KeyEventReading> &reading)
{
    if (isTapOffNotice(event.type)) {
        for (InputRoad tap : { InputRoad::sessionTap, InputRoad::hidTap }) {
            if (m_inputSources.exists(tap))
                m_inputSources.enable(tap);
        }
        return InputVerdict::pass;
    }
    if (event.userData == kOwnEventMarker)
        return InputVerdict::pass;
    if (isSummonShortcut(event)) {
        m_scheduler.nextTurn([this] { m_studioWindow.openStudioWindow(); });
        return InputVerdict::swallow;
    }
    if (!m_keyProfile.isInterceptionEnabled())
        return InputVerdict::pass;
    return tapKeyDecision(event, reading);
}

InputVerdict EventTapManager::tapKeyDecision(const InputEvent &event, const std::optional<KeyEventReading> &reading)
{
    if (!reading) {
        // Any other key lights on the studio keyboard, unless it is part of a Command or Control shortcut.
        constexpr std::uint64_t shortcutFlags = ModifierFlag::command | ModifierFlag::control;
        const bool isKey = event.type == InputEventType::keyDown || event.type == InputEventType::keyUp;
        if (isKey && (event.flags & shortcutFlags) == 0 && isStudioVisible()) {
            if (const std::optional<QString> id = studioKeyIdentifier(event.keyCode)) {
                if (event.type == InputEventType::keyDown)
                    m_tactile.triggerKeyPress(*id, true);
                else
                    m_tactile.releaseKey(*id);
            }
        }
        return InputVerdict::pass;
    }

    // The binding is looked up once: it decides the verdict and is what the press runs.
    std::optional<ConfiguredAction> config = m_keyProfile.runtimeCustomConfig(reading->key);
    if (!config) {
        // A media key of an unbound key goes on unseen by the studio keyboard.
        if (reading->origin != KeyEventReading::Origin::media && isStudioVisible()) {
            if (reading->transition != KeyEventReading::Transition::release)
                m_tactile.triggerKeyPress(rawValue(reading->key), true);
            else
                m_tactile.releaseKey(rawValue(reading->key));
        }
        return InputVerdict::pass;
    }
    perform(*reading, kTapLabels, std::move(config));
    return InputVerdict::swallow;
}

// ---- the HID input monitor ----

void EventTapManager::handleHIDKey(std::uint32_t page, std::uint32_t usage, bool isDown)
{
    if (!m_keyProfile.isInterceptionEnabled())
        return;
    // The page's own usages first, then the usage read on the keyboard page.
    const std::optional<FKey> key = fkeyFromPageUsage(page, usage);
    if (!key)
        return;
    if (isDown)
        triggerPhysicalKey(*key, SourceLabel::hid);
    else
        releasePhysicalKey(*key);
}

// ---- the application's event monitors ----

void EventTapManager::handleGlobalNSEvent(const InputEvent &event)
{
    if (isSummonShortcut(event)) {
        m_studioWindow.openStudioWindow();
        return;
    }
    if (!m_keyProfile.isInterceptionEnabled())
        return;
    // Neither the marker nor the binding is consulted here: the trigger refuses unbound keys itself.
    if (const std::optional<KeyEventReading> reading = read(event))
        perform(*reading, kGlobalMonitorLabels, m_keyProfile.runtimeCustomConfig(reading->key));
}

bool EventTapManager::handleLocalNSEvent(const InputEvent &event)
{
    const std::optional<KeyEventReading> reading = read(event);
    const InputVerdict decided = localDecision(event, reading) ? InputVerdict::swallow : InputVerdict::pass;
    return keepPressesWhole(InputRoad::localMonitor, event, reading, decided) == InputVerdict::swallow;
}

bool EventTapManager::localDecision(const InputEvent &event, const std::optional<KeyEventReading> &reading)
{
    // The program's own strokes never reach its own windows.
    if (event.userData == kOwnEventMarker)
        return true;
    if (isSummonShortcut(event)) {
        m_studioWindow.openStudioWindow();
        return true;
    }
    if (!m_keyProfile.isInterceptionEnabled())
        return false;
    if (!reading)
        return false;
    std::optional<ConfiguredAction> config = m_keyProfile.runtimeCustomConfig(reading->key);
    const bool bound = config.has_value();
    perform(*reading, kLocalMonitorLabels, std::move(config));
    // A modifier change goes on unless its key is bound; the other keys of the program never reach its windows.
    return reading->origin != KeyEventReading::Origin::modifier || bound;
}

} // namespace tobrin
