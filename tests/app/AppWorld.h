/*
 * Builds the application layer's objects on one simulated system, so a test can drive them and
 * read back settings, windows, scripts and log lines. A test seeds sys first, then calls build(),
 * which hands parts of sys to the constructors and makes the delegate known to the shell. launch()
 * then plays the program's start, and background() reaches into app unchecked, so it needs build()
 * before it.
 */
#pragma once

#include "Tobrin/app/AppDelegate.h"
#include "Tobrin/app/BackgroundModeManager.h"
#include "Tobrin/app/MenuBarExtraPresenter.h"
#include "Tobrin/engine/AccessibilityHelper.h"
#include "Tobrin/engine/EventTapManager.h"
#include "Tobrin/engine/FnKeyModeHelper.h"
#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <QStringList>

#include <memory>

namespace tobrin::test {

inline const QString studioTitle = QStringLiteral("Tobrin — MacBook Air Keyboard Studio");

// The application layer on a simulated machine. Tests set settings and the world first, then build.
struct AppWorld {
    // Declared before app, so it is destroyed after it: the objects built on these parts go first.
    sim::SimSystem sys;

    struct Objects {
        explicit Objects(AppWorld &world)
            : usage(world.sys.settings, world.sys.dataFolder, world.sys.console, world.sys.clock)
            , log(world.sys.clock, world.sys.scheduler, world.sys.dataFolder)
            , statusLine(world.sys.scheduler)
            , keyProfile(world.sys.settings, world.sys.dataFolder, world.sys.console, world.sys.workspace, usage)
            , background(world.sys.applicationShell, world.sys.settings, world.sys.loginItems, world.sys.scripts,
                  world.sys.processInfo, world.sys.clock, world.sys.scheduler, log)
            , eventTap(keyProfile, world.sys.clock, world.sys.scheduler, statusLine, log, world.sys.inputSources,
                  world.sys.accessibility, world.sys.applicationShell, background, world.sys.tactile)
            , fnKeyMode(world.sys.processes, world.sys.fnKeyPreference, world.sys.console)
            , accessibility(world.sys.accessibility, world.sys.scripts, world.sys.scheduler)
            , delegate(world.sys.applicationShell, world.sys.scheduler, background, eventTap, fnKeyMode, log)
            , menu(background, keyProfile, fnKeyMode, accessibility, world.sys.applicationShell)
        {
            // Set once every member exists; messages logged from here on are collected in
            // logLines.
            log.setObserver([&world](const QString &message) { world.logLines.append(message); });
            world.sys.applicationShell.setDelegate(&delegate);
        }

        // Members are constructed in this order: usage before keyProfile, then log, statusLine,
        // keyProfile and background before eventTap, which takes all four.
        ActionUsageTracker usage;
        RuntimeLog log;
        StatusLine statusLine;
        KeyProfile keyProfile;
        BackgroundModeManager background;
        EventTapManager eventTap;
        FnKeyModeHelper fnKeyMode;
        AccessibilityHelper accessibility;
        AppDelegate delegate;
        MenuBarExtraPresenter menu;
    };

    std::unique_ptr<Objects> app;
    QStringList logLines;

    ~AppWorld()
    {
        // The shell belongs to sys and outlives app, so it must drop its pointer to the delegate
        // before app is destroyed.
        if (app)
            sys.applicationShell.setDelegate(nullptr);
    }

    Objects &build()
    {
        sys.applicationShell.setStudioSceneTitle(studioTitle);
        app = std::make_unique<Objects>(*this);
        return *app;
    }

    // What the platform does when the program starts: the studio scene makes its window, then launching finishes.
    ApplicationShell::WindowId launch(const QStringList &arguments = {}, double uptime = 3600.0)
    {
        sys.processInfo.setArguments(QStringList { QStringLiteral("/usr/bin/tobrin") } + arguments);
        // Offsets the time already run: with virtual time at 5, an uptime of 3600 stores 3595 for
        // time zero.
        sys.clock.setUptimeAtZero(uptime - sys.clock.virtualTime());
        const ApplicationShell::WindowId window = sys.applicationShell.addWindow(studioTitle);
        sys.applicationShell.finishLaunching();
        return window;
    }

    BackgroundModeManager &background() { return app->background; }
    sim::SimApplicationShell &shell() { return sys.applicationShell; }

    // The trace's lines of one kind, each as "field=value" pairs joined for easy comparison.
    QStringList traced(const QString &kind, const QString &field) const
    {
        // Gives one string per entry of that kind, in trace order, holding the value of the one
        // field asked for.
        QStringList out;
        for (const sim::TraceEntry &entry : sys.trace.ofKind(kind))
            out.append(entry.fields.value(field).toVariant().toString());
        return out;
    }
};

} // namespace tobrin::test
