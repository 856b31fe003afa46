/*
 * Adds the three panels to the simulated clipboard machine and gives each a window that records
 * calls instead of drawing. A panel asks for its window through a callback; window() counts the
 * request and hands out a recorder tied to the shared journal and the simulated clock. Tests then
 * read the journal for the order and time of the steps, and the window for its frame and whether
 * it is on screen.
 */
#pragma once

#include "ClipboardWorld.h"
#include "Tobrin/panels/ActionsRingManager.h"
#include "Tobrin/panels/ActionsRingPresenter.h"
#include "Tobrin/panels/ClipboardHistoryHUDManager.h"
#include "Tobrin/panels/ClipboardHistoryPresenter.h"
#include "Tobrin/panels/PanelWindow.h"
#include "Tobrin/panels/QuickScratchpadManager.h"
#include "Tobrin/panels/QuickScratchpadPresenter.h"
#include "Tobrin/panels/ScratchpadStore.h"

#include <QStringList>

#include <memory>

namespace panels {

using namespace tobrin;

// A panel window that writes each call as one line, "<time> <panel> <call>", into the world's journal.
class RecordingPanelWindow : public PanelWindow {
public:
    // Clock and journal are kept by reference and must outlive the window.
    RecordingPanelWindow(const sim::SimClock &clock, QStringList &journal, QString name, QRectF frame)
        : m_clock(clock)
        , m_journal(journal)
        , m_name(std::move(name))
        , m_frame(frame)
    {
    }

    QRectF frame() const override { return m_frame; }
    void setFrame(const QRectF &frame) override
    {
        // The whole frame is kept, but the journal line gives only the corner, not the size.
        m_frame = frame;
        note(QStringLiteral("frame %1,%2").arg(frame.x()).arg(frame.y()));
    }
    void setAlpha(double alpha) override { note(QStringLiteral("alpha %1").arg(alpha)); }
    // Only notes the request and returns: nothing is animated here, and nothing reports the end of
    // the fade.
    void animateAlpha(double alpha, double seconds) override
    {
        note(QStringLiteral("fade %1 over %2").arg(alpha).arg(seconds));
    }
    void makeKeyAndOrderFront() override
    {
        m_onScreen = true;
        note(QStringLiteral("front"));
    }
    // Noted as "back" to tell it from makeKeyAndOrderFront(), though both put the window on
    // screen.
    void orderFront() override
    {
        m_onScreen = true;
        note(QStringLiteral("back"));
    }
    void orderOut() override
    {
        m_onScreen = false;
        note(QStringLiteral("out"));
    }
    bool isOnScreen() const override { return m_onScreen; }

private:
    void note(const QString &what)
    {
        // Gives lines such as "1.12 ring out".
        m_journal.append(QStringLiteral("%1 %2 %3").arg(m_clock.virtualTime()).arg(m_name, what));
    }

    const sim::SimClock &m_clock;
    QStringList &m_journal;
    QString m_name;
    QRectF m_frame;
    bool m_onScreen = false;
};

// The three panels on the simulated machine, with windows that keep a journal. The ring's chosen actions are
// collected instead of performed.
struct PanelWorld : clipboard::ClipboardWorld {
    // Runs after the panels below are made, so they have to look up the identifier when they need
    // it, not while being constructed.
    PanelWorld() { sys.processInfo.setBundleIdentifier(QStringLiteral("com.tobrin.app")); }

    // Stays above the panels: their windows write into it, and members are destroyed in reverse
    // order.
    QStringList journal;
    QList<KeyAction> performed;
    int windowsBuilt = 0;

    FloatingPanel::Services panelServices()
    {
        return {
            .scheduler = sys.scheduler, .screens = sys.screens, .pointer = sys.pointer, .shell = sys.applicationShell
        };
    }
    // One counter serves all panels. The window starts at 0,0 with its final size, so any other
    // position comes from the panel.
    std::unique_ptr<PanelWindow> window(const QString &name, QSizeF size)
    {
        ++windowsBuilt;
        return std::make_unique<RecordingPanelWindow>(sys.clock, journal, name, QRectF(QPointF(0, 0), size));
    }

    // The history is passed as a function, so making this panel does not yet make the history.
    ClipboardHistoryHUDManager clipboardPanel { panelServices(), sys.workspace, sys.processInfo,
        [this]() -> ClipboardHistoryManager & { return history(); },
        [this](ClipboardHistoryPresenter &) { return window(QStringLiteral("clipboard"), QSizeF(460, 480)); } };
    ScratchpadStore scratchpadText { { .folder = sys.dataFolder, .settings = sys.settings, .notice = {} } };
    QuickScratchpadManager scratchpad { panelServices(), scratchpadText, sys.pasteboard,
        [this](QuickScratchpadPresenter &) { return window(QStringLiteral("scratchpad"), QSizeF(520, 380)); } };
    // Collects the chosen action, so a test can check which one ran and how often.
    ActionsRingManager ring { panelServices(),
        [this](const ConfiguredAction &action) { performed.append(action.action); },
        [this](ActionsRingPresenter &) { return window(QStringLiteral("ring"), QSizeF(340, 340)); } };

    void front(const QString &bundleIdentifier)
    {
        sys.workspace.setFrontmostApplication(RunningApplication { .bundleIdentifier = bundleIdentifier });
    }
};

} // namespace panels
