#pragma once

#include "RecordingOperations.h"
#include "Tobrin/engine/ActionExecutor.h"
#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/ScreenCapture.h"
#include "Tobrin/engine/ScriptLauncher.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/InputEvent.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <QJsonArray>
#include <QStringList>

#include <ostream>

QT_BEGIN_NAMESPACE
// Readable failure messages for the lists these tests compare.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace dispatch {

using namespace tobrin;

inline const QString kProgram = QStringLiteral("com.tobrin.app");
inline const QString kSafari = QStringLiteral("com.apple.Safari");
inline const QString kNotesApp = QStringLiteral("com.apple.Notes");

constexpr std::uint64_t cmd = ModifierFlag::command;
constexpr std::uint64_t opt = ModifierFlag::option;
constexpr std::uint64_t ctrl = ModifierFlag::control;
constexpr std::uint64_t shift = ModifierFlag::shift;

inline RunningApplication app(
    const QString &bundleId, std::int64_t pid, ActivationPolicy policy = ActivationPolicy::regular)
{
    RunningApplication a;
    a.bundleIdentifier = bundleId;
    a.processIdentifier = pid;
    a.activationPolicy = policy;
    return a;
}

inline WindowInfo window(std::int64_t pid, double width, double height, std::optional<std::int64_t> layer = 0)
{
    return WindowInfo { .ownerProcessIdentifier = pid, .layer = layer, .bounds = QRectF(0, 0, width, height) };
}

inline CustomShortcut shortcut(std::uint16_t keyCode, std::uint64_t flags = 0, const QString &display = {})
{
    CustomShortcut s;
    s.keyCode = keyCode;
    s.keyDisplay = display;
    s.command = (flags & cmd) != 0;
    s.option = (flags & opt) != 0;
    s.control = (flags & ctrl) != 0;
    s.shift = (flags & shift) != 0;
    return s;
}

// The executor with all it drives, on a simulated machine. The operations supplied by other parts of the engine
// are recorded as trace kind "operation" (name and arguments), the status line as kind "status".
struct DispatchWorld {
    DispatchWorld()
    {
        QObject::connect(&statusLine, &StatusLine::textChanged, &statusLine, [this](const QString &info) {
            if (!info.isNull())
                sys.trace.record(QStringLiteral("status"), { { QStringLiteral("text"), info } });
        });
        sys.workspace.setRunningApplications({ app(kProgram, 100), app(kSafari, 200) });
        front(kSafari);
    }

    // Makes the application frontmost, the program included, without announcing it.
    void front(const QString &bundleId)
    {
        const auto running = sys.workspace.runningApplications();
        for (const RunningApplication &a : running) {
            if (a.bundleIdentifier == bundleId) {
                sys.workspace.setFrontmostApplication(a, false);
                return;
            }
        }
        sys.workspace.setFrontmostApplication(app(bundleId, 0), false);
    }
    void setTestRun(bool on) { testEnvironment.setSuppressSystemPowerCommandsForTesting(on); }
    void at(double t) { sys.scheduler.advanceTo(t); }
    double now() const { return sys.clock.virtualTime(); }

    // Every posted key event with its virtual time in ms: "down 8 0x100000 @0", "up 8 0x100000 @15".
    QStringList keyEvents() const
    {
        QStringList out;
        for (const auto &e : sys.trace.ofKind(QStringLiteral("postKey")))
            out.append(QStringLiteral("%1 %2 0x%3 @%4")
                           .arg(e.fields.value(QStringLiteral("down")).toBool() ? QStringLiteral("down")
                                                                                : QStringLiteral("up"))
                           .arg(e.fields.value(QStringLiteral("keyCode")).toInt())
                           .arg(e.fields.value(QStringLiteral("flags")).toInteger(), 0, 16)
                           .arg(qRound(e.at * 1000.0)));
        return out;
    }

    // What the program did, one short line per trace entry; key-ups are left out (their timing is tested apart).
    QStringList effects() const
    {
        QStringList out;
        for (const auto &e : sys.trace.entries()) {
            const QJsonObject &f = e.fields;
            auto text = [&f](const char *name) { return f.value(QLatin1StringView(name)).toString(); };
            if (e.kind == u"postKey") {
                if (f.value(QStringLiteral("down")).toBool())
                    out.append(QStringLiteral("key %1 0x%2")
                                   .arg(f.value(QStringLiteral("keyCode")).toInt())
                                   .arg(f.value(QStringLiteral("flags")).toInteger(), 0, 16));
            } else if (e.kind == u"operation") {
                out.append(text("name") + u'(' + text("args") + u')');
            } else if (e.kind == u"script") {
                out.append(QStringLiteral("script ") + text("source"));
            } else if (e.kind == u"process") {
                QStringList args;
                for (const auto &a : f.value(QStringLiteral("args")).toArray())
                    args.append(a.toString());
                out.append(QStringLiteral("process ") + text("path") + u' ' + args.join(u' '));
            } else if (e.kind == u"status") {
                out.append(QStringLiteral("status ") + text("text"));
            } else if (e.kind == u"panel") {
                out.append(QStringLiteral("panel ") + text("panel") + u' ' + text("action"));
            } else if (e.kind == u"activate") {
                out.append(QStringLiteral("activate ") + text("bundleId"));
            } else if (e.kind == u"desktopCommand") {
                out.append(QStringLiteral("desktop ") + text("command"));
            } else if (e.kind == u"openURL") {
                out.append(QStringLiteral("openURL ") + text("url"));
            } else if (e.kind == u"pasteboard") {
                out.append(QString(QStringLiteral("pasteboard ") + text("action") + u' ' + text("text")).trimmed());
            }
        }
        return out;
    }

    sim::SimSystem sys;
    ActionUsageTracker usage { sys.settings, sys.dataFolder, sys.console, sys.clock };
    KeyProfile profile { sys.settings, sys.dataFolder, sys.console, sys.workspace, usage };
    StatusLine statusLine { sys.scheduler };
    TestEnvironment testEnvironment { sys.processInfo };
    ScriptLauncher scripts { testEnvironment, sys.scheduler, sys.scripts, sys.processes };
    ScreenCapture screenCapture { testEnvironment, scripts, sys.userFolders, sys.clock };
    TargetApplication target { sys.workspace, sys.windows, sys.scheduler, sys.processInfo };
    test::RecordingOperations operations { sys.trace };
    KeySynthesizer keys { sys.eventPoster, sys.scheduler, testEnvironment, target };
    ActionExecutor executor { usage, statusLine, testEnvironment, target, keys, sys.pasteboard, sys.scheduler,
        sys.workspace, scripts, screenCapture, { sys.actionsRingPanel, sys.clipboardPanel, sys.scratchpadPanel },
        operations.all() };
};

} // namespace dispatch
