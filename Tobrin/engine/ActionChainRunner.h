#pragma once

#include "Tobrin/model/ActionChainStep.h"
#include "Tobrin/model/KeyAction.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace tobrin {

class StatusLine;
class KeySynthesizer;
class Scheduler;
class TargetApplication;
class TestEnvironment;
class TextPaste;

// Runs action chains: their steps in order, 35 ms apart, a delay step waiting its own time (at least 10 ms)
// instead. Steps only start their work and never wait for it, except that the gap after a text step that pastes at
// once starts when its paste chord is pressed, which waits for the pasteboard to be read; chains cannot be stopped
// and several may run interleaved. Main thread only; every wait is scheduled.
class ActionChainRunner {
public:
    static constexpr double kStepGap = 0.035;
    static constexpr qint64 kMinimumDelayMs = 10;
    // Longer delays are cut to this (about 24.8 days), the longest wait a timer can take.
    static constexpr qint64 kMaximumDelayMs = 2147483647;

    using KeyActionRunner = std::function<void(KeyAction)>;
    using URLOpener = std::function<void(const QString &url)>;

    ActionChainRunner(Scheduler &scheduler, const TestEnvironment &testEnvironment, StatusLine &statusLine,
        KeySynthesizer &keys, TargetApplication &target, TextPaste &paste, KeyActionRunner executeKeyAction,
        URLOpener openURL);

    // Returns at once; the steps start on a later turn. Nothing at all in a test run; an empty chain only says so.
    void executeActionChain(const QList<ActionChainStep> &steps);

private:
    struct Run {
        QList<ActionChainStep> steps;
        qsizetype next = 0;
    };
    void runStep(const std::shared_ptr<Run> &run);
    void perform(const ActionChainStep &step);

    Scheduler &m_scheduler;
    const TestEnvironment &m_testEnvironment;
    StatusLine &m_statusLine;
    KeySynthesizer &m_keys;
    TargetApplication &m_target;
    TextPaste &m_paste;
    KeyActionRunner m_executeKeyAction;
    URLOpener m_openURL;
};

} // namespace tobrin
