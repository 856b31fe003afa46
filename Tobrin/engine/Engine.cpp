/*
 * Wires the engine's parts together and joins them to the services and surroundings passed in.
 * Parts built early are handed by reference to later ones, ending with the executor, which takes
 * the seven operations. The event tap is built before the executor and the key grabs, so it gets
 * both by pointer afterwards, and the destructor takes them back before any member goes.
 */
#include "Tobrin/engine/Engine.h"

#include "Tobrin/engine/RuntimeLog.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

// Members are built in the order Engine.h declares them, whatever the order here; moving a
// declaration there could hand a part an unbuilt one.
Engine::Engine(const EngineServices &s, EngineSurroundings with)
    : testEnvironment(s.processInfo)
    , scriptLauncher(testEnvironment, s.scheduler, s.scripts, s.processes)
    , screenCapture(testEnvironment, scriptLauncher, s.folders, s.clock)
    , target(s.workspace, s.windows, s.scheduler, s.processInfo)
    , keys(s.poster, s.scheduler, testEnvironment, target)
    , eventTap(with.keyProfile, s.clock, s.scheduler, with.statusLine, with.log, s.inputSources, s.accessibility,
          s.applicationShell, with.studioWindow, s.tactile)
    , keyGrabs(with.keyProfile, with.studioWindow, s.workspace, s.applicationShell, s.inputSources)
    , systemKeys(s.poster, s.scheduler, s.clock, scriptLauncher, s.scripts, s.brightness, s.pointer, s.screens,
          with.statusLine)
    , appLauncher(s.workspace, s.folders, s.pasteboard, keys, s.scheduler, testEnvironment, with.statusLine)
    , quickFlip(s.workspace, s.scheduler, testEnvironment, s.processInfo, with.statusLine)
    , snapper(s.workspace, s.accessibility, s.screens, target, s.scheduler, scriptLauncher, with.statusLine)
    , windowCommands(
          s.workspace, s.accessibility, target, scriptLauncher, with.statusLine, s.applicationShell, with.ownWindows)
    , power(testEnvironment, scriptLauncher, s.scheduler, s.session, s.workspace, s.accessibility, with.statusLine)
    , forceQuit(testEnvironment, target, keys, scriptLauncher, s.processControl, with.statusLine)
    , executor(with.usage, with.statusLine, testEnvironment, target, keys, s.pasteboard, s.scheduler, s.workspace,
          scriptLauncher, screenCapture, with.panels,
          { systemKeys, appLauncher, quickFlip, snapper, windowCommands, power, forceQuit })
{
    // A press that gets through asserts that this is set.
    eventTap.setExecutor(&executor);
    // The capture binds to the log itself, not to the parameter `with`, so it stays valid after
    // the constructor returns.
    m_failureLog = QObject::connect(&with.statusLine, &StatusLine::failureShown, &with.statusLine,
        [&log = with.log](const QString &text) { log.write(u"[Tobrin] "_s + text); });
    // While these grabs are held, the tap's trigger refuses presses.
    eventTap.setKeyGrabs(&keyGrabs);
}

Engine::~Engine()
{
    // The status line is both sender and context, so the engine's end alone would not break this
    // connection.
    QObject::disconnect(m_failureLog);
    // Members go in reverse order, the executor first, while the tap still exists.
    eventTap.setExecutor(nullptr);
    eventTap.setKeyGrabs(nullptr);
}

} // namespace tobrin
