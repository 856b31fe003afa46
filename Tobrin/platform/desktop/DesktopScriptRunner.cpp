/*
 * Refuses every script; evaluate() goes through run(), so both share one notice, and the atomic
 * exchange lets only one thread log it.
 */
#include "Tobrin/platform/desktop/DesktopScriptRunner.h"

#include <QtDebug>

namespace tobrin::desktop {

bool DesktopScriptRunner::run(const QString &source)
{
    Q_UNUSED(source);
    if (!m_told.exchange(true))
        qInfo("Automation scripts cannot run on this system; every script is skipped.");
    return false;
}

ScriptOutcome DesktopScriptRunner::evaluate(const QString &source)
{
    (void)run(source);
    return {};
}

} // namespace tobrin::desktop
