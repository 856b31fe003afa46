#pragma once

#include <QString>

namespace tobrin {

class Accessibility;
class Scheduler;
class ScriptRunner;

// What the program does with the Accessibility permission besides watching it: test it, have the system prompt
// for it, and take the user to the Accessibility list of the system settings. Holds no state.
class AccessibilityHelper {
public:
    AccessibilityHelper(Accessibility &accessibility, ScriptRunner &scripts, Scheduler &scheduler);

    // True when the process is trusted; shows nothing.
    bool isProcessTrusted() const;
    // Asks with the prompt option, so the system prompts when the process is not trusted; the answer is unused.
    void requestPermission();
    // Prompts as requestPermission() does, then quits and reopens the system settings on the Accessibility list
    // from a background worker, or opens the desktop's own accessibility settings. Returns at once; false when the
    // desktop asks for no such permission and has no settings to open, so there is nothing to show.
    bool openAccessibilitySettings();

    // The fixed script that reopens the settings on the Accessibility list.
    static QString openSettingsScript();

private:
    Accessibility &m_accessibility;
    ScriptRunner &m_scripts;
    Scheduler &m_scheduler;
};

} // namespace tobrin
