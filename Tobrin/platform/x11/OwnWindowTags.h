#pragma once

#include "Tobrin/platform/x11/X11Connection.h"

#include <QObject>
#include <QString>

class QWindow;

namespace tobrin::x11 {

// Writes the program's identifier into each of its top-level windows as their desktop-entry id, so that the
// window manager, pagers and the program itself name its windows as the program names itself. A window whose
// kAllWorkspacesProperty is set true before it is shown is asked to appear on every workspace.
class OwnWindowTags : public QObject {
    Q_OBJECT

public:
    static constexpr const char *kAllWorkspacesProperty = "tobrinAllWorkspaces";

    // Tags the windows there are now and every one made later, while this lives.
    OwnWindowTags(X11Connection &connection, QString applicationId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tag(QWindow &window);
    void showOnAllWorkspaces(QWindow &window);

    X11Connection &m_connection;
    QByteArray m_applicationId;
};

} // namespace tobrin::x11
