/*
 * Deals with a missing display at two points: isNamed checks the environment and arguments without
 * needing Qt to run, and StartGuard catches the fatal message when Qt cannot start its platform.
 */
#include "Tobrin/app/desktop/GraphicalSession.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tobrin::desktop {

namespace {

bool isSet(const char *name)
{
    // A variable set to an empty string counts as unset.
    const char *value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// Qt's handler is a plain function without user data, so the previous one is kept here; only one
// StartGuard may live at a time.
QtMessageHandler s_previousHandler = nullptr;

void startMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // exitMissing does not return, so a fatal message is not passed on.
    if (type == QtFatalMsg)
        GraphicalSession::exitMissing();
    if (s_previousHandler != nullptr)
        s_previousHandler(type, context, message);
}

} // namespace

bool GraphicalSession::isNamed(int argc, const char *const *argv)
{
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

void GraphicalSession::exitMissing()
{
    std::fputs(missingMessage, stderr);
    std::fputc('\n', stderr);
    // _Exit need not flush C streams, so it is done here.
    std::fflush(stderr);
    // Nothing of the program has started yet; Qt's half-built platform must not run its destructors.
    std::_Exit(1);
}

GraphicalSession::StartGuard::StartGuard() { s_previousHandler = qInstallMessageHandler(startMessageHandler); }

GraphicalSession::StartGuard::~StartGuard()
{
    qInstallMessageHandler(s_previousHandler);
    s_previousHandler = nullptr;
}

} // namespace tobrin::desktop
