/*
 * Sets up one simulated machine for window, power and key operations and turns what they asked of
 * it into short text lines that a test can compare. The constructor fills the workspace with three
 * running applications; a test then runs an operation through the members below and calls
 * effects(), which runs due work before it reads the trace. Status texts take a separate path,
 * through a signal connection into a list. These parts all work on the simulated system inherited
 * from the base world.
 */
#pragma once

#include "KeyPathWorld.h"
#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/ScriptLauncher.h"
#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/engine/TestEnvironment.h"

#include <QJsonArray>
#include <QStringList>

namespace windows {

using namespace tobrin;

inline const QString kProgram = QStringLiteral("com.tobrin.app");
inline const QString kSafari = QStringLiteral("com.apple.Safari");
inline const QString kFinder = QStringLiteral("com.apple.finder");
constexpr std::int64_t kProgramPid = 100;
constexpr std::int64_t kSafariPid = 200;
constexpr std::int64_t kFinderPid = 300;

inline RunningApplication app(const QString &bundleId, std::int64_t pid, const QString &name = {})
{
    RunningApplication a;
    a.bundleIdentifier = bundleId;
    a.processIdentifier = pid;
    a.localizedName = name;
    return a;
}

// The window, power and force-quit operations' surroundings on a simulated machine: the program, Safari and
// Finder running, Safari in front, status texts collected in order.
struct WindowWorld : keypath::KeyPathWorld {
    WindowWorld()
    {
        // A null text is skipped because it carries no message; an empty but non-null text would
        // still be recorded.
        QObject::connect(&statusLine, &StatusLine::textChanged, &statusLine, [this](const QString &text) {
            if (!text.isNull())
                statuses.append(text);
        });
        sys.workspace.setRunningApplications({ app(kProgram, kProgramPid, QStringLiteral("Tobrin")),
            app(kSafari, kSafariPid, QStringLiteral("Safari")), app(kFinder, kFinderPid, QStringLiteral("Finder")) });
        // Uses the same pid, 100, as the program's entry in the running list, so that both
        // descriptions of the program agree.
        sys.processControl.setOwnProcessIdentifier(kProgramPid);
        // Has to follow setRunningApplications(), because front() looks the application up in that
        // list.
        front(kSafari);
    }

    // Makes the running application frontmost without announcing it.
    void front(const QString &bundleId)
    {
        // An identifier that is not in the running list leaves the frontmost application as it
        // was.
        for (const RunningApplication &a : sys.workspace.runningApplications()) {
            if (a.bundleIdentifier == bundleId)
                sys.workspace.setFrontmostApplication(a, false);
        }
    }
    void setTestRun(bool on) { testEnvironment.setSuppressSystemPowerCommandsForTesting(on); }

    // What the program asked of the system, one short line per trace entry, after running what is due:
    // "window 200/1 position 0,25 ok", "press fullScreen", "menu Restart…", "script <first line>",
    // "process /usr/bin/pmset sleepnow", "session shut", "terminate 200 kill", "activate com.apple.Safari",
    // "key 53 0x180000".
    QStringList effects()
    {
        sys.scheduler.runDue();
        QStringList out;
        for (const auto &e : sys.trace.entries()) {
            const QJsonObject &f = e.fields;
            // A field that is absent or not a string reads as empty text.
            auto text = [&f](const char *name) { return f.value(QLatin1StringView(name)).toString(); };
            // An entry without an "ok" field counts as a success; an explicit false is needed to
            // add " failed", as in "terminate 200 kill failed".
            const QString ok = f.value(QStringLiteral("ok")).toBool(true) ? QString() : QStringLiteral(" failed");
            if (e.kind == u"window") {
                const QString action = text("action");
                const QJsonValue value = f.value(QStringLiteral("value"));
                // An array [0, 25] becomes "0,25" and a boolean becomes its word. A number or an
                // absent value gives empty text, which leaves a space at the end of the line.
                QString shown = value.isArray() ? QStringLiteral("%1,%2")
                                                      .arg(value.toArray().at(0).toDouble())
                                                      .arg(value.toArray().at(1).toDouble())
                    : value.isBool() ? (value.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                                     : value.toString();
                out.append(action + u' ' + shown + ok);
            } else if (e.kind == u"script") {
                out.append(QStringLiteral("script ") + text("source").section(u'\n', 0, 0));
            } else if (e.kind == u"process") {
                QStringList args;
                for (const auto &a : f.value(QStringLiteral("args")).toArray())
                    args.append(a.toString());
                // Without arguments the line ends in a space after the path.
                out.append(QStringLiteral("process ") + text("path") + u' ' + args.join(u' '));
            } else if (e.kind == u"session") {
                out.append(QStringLiteral("session ") + text("event"));
            } else if (e.kind == u"terminate") {
                out.append(
                    QStringLiteral("terminate %1 %2").arg(f.value(QStringLiteral("pid")).toInteger()).arg(text("how"))
                    + ok);
            } else if (e.kind == u"activate") {
                out.append(QStringLiteral("activate ") + text("bundleId"));
            } else if (e.kind == u"postKey" && f.value(QStringLiteral("down")).toBool()) {
                // Key-up entries are dropped, so one press gives one line. The key code is decimal
                // and the flags are hexadecimal: 1572864 shows as 0x180000. Kinds with no branch
                // here add nothing.
                out.append(QStringLiteral("key %1 0x%2")
                               .arg(f.value(QStringLiteral("keyCode")).toInt())
                               .arg(f.value(QStringLiteral("flags")).toInteger(), 0, 16));
            }
        }
        return out;
    }

    // Members are constructed in declaration order, so testEnvironment and target have to stand
    // before the scripts and keys that are built from them.
    TestEnvironment testEnvironment { sys.processInfo };
    TargetApplication target { sys.workspace, sys.windows, sys.scheduler, sys.processInfo };
    ScriptLauncher scripts { testEnvironment, sys.scheduler, sys.scripts, sys.processes };
    KeySynthesizer keys { sys.eventPoster, sys.scheduler, testEnvironment, target };
    QStringList statuses;
};

} // namespace windows
