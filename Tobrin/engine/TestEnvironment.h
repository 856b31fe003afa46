#pragma once

namespace tobrin {

class ProcessInfo;

// Tells whether the program runs under a test harness, so that automated tests never type keys, run scripts,
// launch applications or put the computer to sleep. Main thread only.
class TestEnvironment {
public:
    explicit TestEnvironment(const ProcessInfo &process);

    // Worked out afresh at every read: true while the switch is set, when the process name contains "xctest",
    // when the program's file name or any later launch argument contains "test", or when the bundle path ends in
    // ".xctest". Case-sensitive. The folders above the program are not read, so an install path with "test" in
    // it does not count.
    bool isRunningInTestEnvironment() const;

    // Off when the program starts; a test harness or the scenario runner may turn it on.
    bool suppressSystemPowerCommandsForTesting() const { return m_suppress; }
    void setSuppressSystemPowerCommandsForTesting(bool suppress) { m_suppress = suppress; }

private:
    const ProcessInfo &m_process;
    bool m_suppress = false;
};

} // namespace tobrin
