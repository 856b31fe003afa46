/*
 * Runs a request on Qt's global thread pool and turns the error it returns, if any, into a report.
 */
#include "Tobrin/platform/freedesktop/SessionBackends.h"

#include <QThreadPool>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::freedesktop {

void SessionBackends::inBackground(const std::shared_ptr<SessionBackends> &backends, const QString &what,
    std::function<std::optional<QString>(SessionBackends &)> request)
{
    QThreadPool::globalInstance()->start([backends, what, request = std::move(request)] {
        // The report is called on the worker thread too, so its callback must accept calls from
        // there.
        const std::optional<QString> error = request(*backends);
        if (error && backends->report)
            backends->report(what + u" failed: "_s + *error);
    });
}

} // namespace tobrin::freedesktop
