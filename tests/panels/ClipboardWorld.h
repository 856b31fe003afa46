#pragma once

#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/RuntimeLog.h"
#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/panels/LazyClipboardHistory.h"
#include "Tobrin/platform/sim/SimSystem.h"

#include <QStringList>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace clipboard {

using namespace tobrin;

// The clipboard history on a simulated machine, not yet made: the first history() makes it, as the panel's first
// showing does. Log lines are collected without their time stamps.
struct ClipboardWorld {
    ClipboardWorld()
    {
        log.setObserver([this](const QString &message) { logLines.append(message); });
    }

    sim::SimSystem sys;
    TestEnvironment testEnvironment { sys.processInfo };
    TargetApplication target { sys.workspace, sys.windows, sys.scheduler, sys.processInfo };
    KeySynthesizer keys { sys.eventPoster, sys.scheduler, testEnvironment, target };
    RuntimeLog log { sys.clock, sys.scheduler, sys.dataFolder };
    LazyClipboardHistory lazy { services(sys.settings) };
    QStringList logLines;
    QStringList notices;

    ClipboardHistoryManager &history() { return lazy.shared(); }

    // The history's collaborators from this world, with the settings store a test chooses.
    ClipboardHistoryManager::Services services(SettingsStore &settings)
    {
        return { .pasteboard = sys.pasteboard,
            .storage = { .folder = sys.dataFolder,
                .settings = settings,
                .notice = [this](const QString &text) { notices.append(text); } },
            .scheduler = sys.scheduler,
            .clock = sys.clock,
            .log = log,
            .workspace = sys.workspace,
            .keys = keys,
            .testEnvironment = testEnvironment };
    }
    void at(double t) { sys.scheduler.advanceTo(t); }
    // Looks at the pasteboard now, and lets the copy's reading and measuring finish.
    void poll()
    {
        history().checkForNewClips();
        sys.scheduler.runDue();
    }
    void copy(const QString &text) { sys.pasteboard.copyFromOtherProgram(text); }
    void setTestRun(bool on) { testEnvironment.setSuppressSystemPowerCommandsForTesting(on); }

    // The history as short lines: the text, marked "*" when pinned.
    QStringList texts()
    {
        QStringList out;
        for (const ClipboardItem &item : history().items())
            out.append(item.isPinned ? u'*' + item.text : item.text);
        return out;
    }
    const ClipboardItem &entry(const QString &text)
    {
        for (const ClipboardItem &item : history().items()) {
            if (item.text == text)
                return item;
        }
        throw std::runtime_error("no such entry");
    }
    // The history's file, as the data folder holds it.
    QByteArray stored() const
    {
        return sys.dataFolder.bytesOf(ClipboardHistoryManager::kFileName.toString()).value_or(QByteArray());
    }
    void store(const QByteArray &data)
    {
        (void)sys.dataFolder.writeAtomically(ClipboardHistoryManager::kFileName.toString(), data);
    }
};

} // namespace clipboard
