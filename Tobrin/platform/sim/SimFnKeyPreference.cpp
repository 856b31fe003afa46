/*
 * Keeps one optional Boolean that two routes share: write(), standing for the preferences service,
 * and a handler for the defaults tool installed in the process runner. Both trace their writes
 * through recordWrite, where "via" tells them apart, and a read through the tool returns what
 * either route stored last.
 */
#include "Tobrin/platform/sim/SimFnKeyPreference.h"

#include "Tobrin/platform/sim/SimProcessRunner.h"
#include "Tobrin/platform/sim/SimTrace.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin::sim {

namespace {

const QString kDefaultsTool = u"/usr/bin/defaults"_s;
const QString kKey = u"com.apple.keyboard.fnState"_s;

} // namespace

SimFnKeyPreference::SimFnKeyPreference(SimTrace &trace, SimProcessRunner &processes)
    : m_trace(trace)
    , m_processes(processes)
{
    // The handler captures this, so the destructor must replace it, and the process runner has to
    // outlive this object.
    m_processes.setTool(kDefaultsTool, [this](const QStringList &arguments) { return defaultsTool(arguments); });
}

SimFnKeyPreference::~SimFnKeyPreference() { m_processes.setTool(kDefaultsTool, {}); }

void SimFnKeyPreference::recordWrite(bool value, const QString &via)
{
    m_trace.record(u"fnMode"_s, { { u"op"_s, u"write"_s }, { u"via"_s, via }, { u"value"_s, value } });
}

bool SimFnKeyPreference::write(bool dedicatedFunctionKeys)
{
    // Recorded before the check, so a refused write also leaves a trace line while the stored
    // value stays as it was.
    recordWrite(dedicatedFunctionKeys, u"preferences"_s);
    if (!m_writable)
        return false;
    m_value = dedicatedFunctionKeys;
    return true;
}

void SimFnKeyPreference::postChanged()
{
    ++m_notifications;
    m_trace.record(u"fnMode"_s, { { u"op"_s, u"notify"_s } });
}

// The tool's behaviour for this one key of the global domain: a Boolean reads back as "1" or "0", a key that was
// never set prints nothing and fails. Anything else fails as an unknown command would.
ProcessResult SimFnKeyPreference::defaultsTool(const QStringList &arguments)
{
    const ProcessResult failed = ProcessResult::exited(1);
    if (arguments == QStringList { u"read"_s, u"-g"_s, kKey }) {
        // A key that was never set is traced with a null value before the read fails.
        m_trace.record(
            u"fnMode"_s, { { u"op"_s, u"read"_s }, { u"value"_s, m_value ? QJsonValue(*m_value) : QJsonValue() } });
        if (!m_value)
            return failed;
        return ProcessResult::exited(0, *m_value ? "1\n" : "0\n");
    }
    // The size is checked first so that arguments[4] exists. m_writable plays no part on this
    // route.
    if (arguments.size() == 5 && arguments.mid(0, 4) == QStringList { u"write"_s, u"-g"_s, kKey, u"-bool"_s }
        && (arguments[4] == u"true" || arguments[4] == u"false")) {
        m_value = arguments[4] == u"true";
        recordWrite(*m_value, u"defaults"_s);
        return ProcessResult::exited(0);
    }
    return failed;
}

} // namespace tobrin::sim
