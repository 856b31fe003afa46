#pragma once

#include "Tobrin/platform/InputEvent.h"
#include "Tobrin/platform/InputSources.h"

#include <QObject>

#include <functional>

namespace tobrin::x11 {

class X11Connection;
class X11Keyboard;

// The program's own key events, taken from the application before any of its windows sees them: each key event
// reaches the handler once, and a swallowed one goes no further.
class LocalKeyFilter : public QObject {
    Q_OBJECT

public:
    LocalKeyFilter(X11Connection &connection, const X11Keyboard &keyboard, InputSources::Handler handler);
    ~LocalKeyFilter() override;

    void setEnabled(bool enabled) { m_enabled = enabled; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    X11Connection &m_connection;
    const X11Keyboard &m_keyboard;
    InputSources::Handler m_handler;
    bool m_enabled = true;
};

} // namespace tobrin::x11
