/*
 * Plays a list of steps one at a time by rescheduling itself: each turn performs one step, works
 * out the wait and asks the scheduler for the next turn. A chain's position and its own copy of
 * the steps live in a shared Run, which the pending callbacks keep alive. Separate chains
 * therefore share no position, only the services that perform the steps. The callbacks also hold
 * this runner, which must outlive them.
 */
#include "Tobrin/engine/ActionChainRunner.h"

#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/engine/TextPaste.h"
#include "Tobrin/platform/Scheduler.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

ActionChainRunner::ActionChainRunner(Scheduler &scheduler, const TestEnvironment &testEnvironment,
    StatusLine &statusLine, KeySynthesizer &keys, TargetApplication &target, TextPaste &paste,
    KeyActionRunner executeKeyAction, URLOpener openURL)
    : m_scheduler(scheduler)
    , m_testEnvironment(testEnvironment)
    , m_statusLine(statusLine)
    , m_keys(keys)
    , m_target(target)
    , m_paste(paste)
    , m_executeKeyAction(std::move(executeKeyAction))
    , m_openURL(std::move(openURL))
{
}

void ActionChainRunner::executeActionChain(const QList<ActionChainStep> &steps)
{
    if (m_testEnvironment.isRunningInTestEnvironment())
        return;
    if (steps.isEmpty()) {
        m_statusLine.show(u"Action Chain is empty"_s);
        return;
    }
    // A copy: editing the configuration does not touch a running chain.
    auto run = std::make_shared<Run>(Run { steps, 0 });
    m_scheduler.nextTurn([this, run] {
        m_statusLine.show(u"Action Chain ("_s + QString::number(run->steps.size()) + u" steps)"_s);
        runStep(run);
    });
}

void ActionChainRunner::runStep(const std::shared_ptr<Run> &run)
{
    // Reached when a chain ends in a delay step: its wait is still scheduled, and the turn after
    // it finds nothing left.
    if (run->next >= run->steps.size())
        return;
    const ActionChainStep &step = run->steps.at(run->next);
    ++run->next;
    perform(step);

    double wait = kStepGap;
    // The stored delay is clamped before it becomes seconds: 250 gives 0.25, while 3 or a negative
    // value is raised to 10 and gives 0.01.
    if (step.type == ActionChainStepType::delay) {
        // A delay step is its own pause: no gap follows it.
        wait = static_cast<double>(std::clamp(step.delayMs, kMinimumDelayMs, kMaximumDelayMs)) / 1000.0;
    } else if (run->next >= run->steps.size()) {
        return;
    }
    auto goOn = [this, run, wait] { m_scheduler.after(wait, [this, run] { runStep(run); }); };
    // A paste may wait for the pasteboard to be read: the steps after it, which may type, wait for it too.
    if (step.type == ActionChainStepType::textSnippet)
        m_paste.whenIdle(std::move(goOn));
    else
        goOn();
}

void ActionChainRunner::perform(const ActionChainStep &step)
{
    switch (step.type) {
    case ActionChainStepType::shortcut:
        if (step.customShortcut)
            m_keys.executeCustomShortcut(*step.customShortcut);
        return;
    case ActionChainStepType::delay:
        return;
    case ActionChainStepType::textSnippet:
        // A step without text is skipped, and the chain goes on after the usual gap. The text is
        // copied into the callback, which may run after this call.
        if (step.textSnippet && !step.textSnippet->isEmpty() && !m_testEnvironment.isRunningInTestEnvironment())
            m_target.prepareTargetAppIfTobrinActive([this, text = *step.textSnippet] { m_paste.pasteText(text); });
        return;
    case ActionChainStepType::openURL:
        if (step.customURL && !step.customURL->isEmpty() && m_openURL)
            m_openURL(*step.customURL);
        return;
    case ActionChainStepType::keyAction:
        if (step.keyAction && m_executeKeyAction)
            m_executeKeyAction(*step.keyAction);
        return;
    }
}

} // namespace tobrin
