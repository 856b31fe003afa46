#pragma once

#include <QObject>

namespace tobrin {

// What the views read of the key interception: whether the taps run and whether the program may take keys.
// Written only by the event-tap manager that owns it. Main thread only.
class InterceptionState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(bool hasAccessibilityPermission READ hasAccessibilityPermission NOTIFY hasAccessibilityPermissionChanged)

public:
    using QObject::QObject;

    bool isRunning() const { return m_isRunning; }
    bool hasAccessibilityPermission() const { return m_hasAccessibilityPermission; }

Q_SIGNALS:
    void isRunningChanged(bool running);
    void hasAccessibilityPermissionChanged(bool permitted);

private:
    friend class EventTapManager;

    // Each assignment is announced, also one that keeps the value: the views settle on every check.
    void setIsRunning(bool running);
    void setHasAccessibilityPermission(bool permitted);

    bool m_isRunning = false;
    bool m_hasAccessibilityPermission = false;
};

} // namespace tobrin
