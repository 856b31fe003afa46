#pragma once

#include <QString>

#include <functional>

namespace tobrin::freedesktop {

// Where a desktop service tells the user that a request was refused or failed, with a one-line text. May be
// called from any thread; the receiver hands the text to the main thread.
using FailureReport = std::function<void(const QString &text)>;

} // namespace tobrin::freedesktop
