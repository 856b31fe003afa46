/*
 * Forwards permission questions to the platform's Accessibility object and turns its answer about
 * the settings into an action and a result. Opening the settings always prompts first, then either
 * runs a script in the background or relies on the platform having opened them.
 */
#include "Tobrin/engine/AccessibilityHelper.h"

#include "Tobrin/platform/Accessibility.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/platform/ScriptRunner.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

AccessibilityHelper::AccessibilityHelper(Accessibility &accessibility, ScriptRunner &scripts, Scheduler &scheduler)
    : m_accessibility(accessibility)
    , m_scripts(scripts)
    , m_scheduler(scheduler)
{
}

bool AccessibilityHelper::isProcessTrusted() const { return m_accessibility.isTrusted(); }

void AccessibilityHelper::requestPermission() { (void)m_accessibility.isTrustedPrompting(); }

QString AccessibilityHelper::openSettingsScript()
{
    return u"tell application \"System Settings\" to quit\n"
           u"delay 0.2\n"
           u"do shell script \"open x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility\""_s;
}

bool AccessibilityHelper::openAccessibilitySettings()
{
    requestPermission();
    switch (m_accessibility.openSettings()) {
    // The job captures the script runner itself, not this helper, so the runner must outlive the
    // job. Its result is dropped: true means the script was handed over, not that it succeeded.
    case AccessibilitySettings::systemScript:
        // The settings are reopened, not merely brought forward, so they show the list even when already open.
        m_scheduler.background([&scripts = m_scripts] { (void)scripts.run(openSettingsScript()); });
        return true;
    case AccessibilitySettings::opened:
        return true;
    case AccessibilitySettings::notNeeded:
        break;
    }
    return false;
}

} // namespace tobrin
