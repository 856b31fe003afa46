/*
 * Provides one test double for seven operation interfaces, so a test can see what an executor
 * asked for without anything being done. Each override turns its arguments into one text and
 * passes it with its own name to record(), which adds an entry to the trace given at construction.
 * As the entries share that trace with whatever else writes to it, their order against other
 * events can be read as well.
 */
#pragma once

#include "Tobrin/engine/ActionOperations.h"
#include "Tobrin/platform/sim/SimTrace.h"

namespace tobrin::test {

// Every operation the executor hands on, recorded in the trace as kind "operation" with its name and its
// arguments in one text ("launchApp" with "com.apple.Notes, /Applications/Notes.app"); performs nothing.
class RecordingOperations : public SystemKeyOperations,
                            public ApplicationOperations,
                            public QuickFlipOperation,
                            public WindowSnapOperation,
                            public WindowOperations,
                            public PowerOperations,
                            public ForceQuitOperations {
public:
    // Keeps a reference, so the trace has to outlive this object.
    explicit RecordingOperations(sim::SimTrace &trace)
        : m_trace(trace)
    {
    }

    // The same object is given seven times, once for each interface it implements, and each place
    // takes the base it needs. This object must outlive the result, which hands calls back to it.
    ActionOperations all() { return { *this, *this, *this, *this, *this, *this, *this }; }

    void sendSystemKey(int keyType) override { record(u"sendSystemKey", QString::number(keyType)); }
    void executeMediaPlayPause() override { record(u"executeMediaPlayPause"); }
    void executeMediaNext() override { record(u"executeMediaNext"); }
    void executeMediaPrevious() override { record(u"executeMediaPrevious"); }
    void toggleMute() override { record(u"toggleMute"); }
    void adjustVolume(int delta) override { record(u"adjustVolume", QString::number(delta)); }
    void adjustBrightness(float delta) override
    {
        // Prints up to six significant digits, so the rounding error of a float does not show:
        // 0.1f is recorded as "0.1".
        record(u"adjustBrightness", QString::number(static_cast<double>(delta)));
    }
    void toggleMicrophoneMute() override { record(u"toggleMicrophoneMute"); }
    void simulateSecondaryClick() override { record(u"simulateSecondaryClick"); }

    void launchApp(const QString &bundleId, const QString &path) override
    {
        // The separator is written even when a part is empty: an empty path gives
        // "com.apple.Notes, ".
        record(u"launchApp", bundleId + u", " + path);
    }
    void openURL(const std::optional<QString> &address) override { record(u"openURL", orNone(address)); }
    void executeOpenApplication(const ConfiguredAction &config) override
    {
        // Just the action and the custom bundle identifier are recorded; a difference in other
        // settings of the configuration does not show in the trace.
        record(
            u"executeOpenApplication", rawValue(config.action) + u", " + orNone(config.customAppBundleId.toOptional()));
    }
    void triggerAIAssistant() override { record(u"triggerAIAssistant"); }

    void quickFlip(const std::optional<QString> &companion) override { record(u"quickFlip", orNone(companion)); }

    void snapFrontWindow(WindowSnapPosition position) override
    {
        // Indexed by the numeric value of the position, so the names must stay in the order of the
        // enumerators, and a new position needs its name here.
        static constexpr QStringView names[] = { u"left", u"right", u"maximize" };
        record(u"snapFrontWindow", names[static_cast<int>(position)].toString());
    }
    void executeToggleFullscreen() override { record(u"executeToggleFullscreen"); }
    void executeMinimizeWindow() override { record(u"executeMinimizeWindow"); }

    void executeSystemSleep() override { record(u"executeSystemSleep"); }
    void executeDisplaySleep() override { record(u"executeDisplaySleep"); }
    void executeSystemShutDown() override { record(u"executeSystemShutDown"); }
    void executeSystemRestart() override { record(u"executeSystemRestart"); }

    void forceQuitFrontmostApplication() override { record(u"forceQuitFrontmostApplication"); }
    void executeForceQuit(ForceQuitMode mode) override { record(u"executeForceQuit", rawValue(mode)); }

private:
    // Keeps a missing value apart from an empty one, which is recorded as empty text. A real text
    // "none" would look the same as a missing value.
    static QString orNone(const std::optional<QString> &text) { return text ? *text : QStringLiteral("none"); }
    // Operations without arguments still get an "args" field with empty text, so a reader of the
    // trace can expect both fields.
    void record(QStringView name, const QString &args = {})
    {
        m_trace.record(QStringLiteral("operation"),
            { { QStringLiteral("name"), name.toString() }, { QStringLiteral("args"), args } });
    }

    sim::SimTrace &m_trace;
};

} // namespace tobrin::test
