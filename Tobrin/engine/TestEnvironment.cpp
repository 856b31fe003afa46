#include "Tobrin/engine/TestEnvironment.h"

#include "Tobrin/platform/ProcessInfo.h"

namespace tobrin {

TestEnvironment::TestEnvironment(const ProcessInfo &process)
    : m_process(process)
{
}

bool TestEnvironment::isRunningInTestEnvironment() const
{
    if (m_suppress)
        return true;
    if (m_process.processName().contains(u"xctest"))
        return true;
    const QStringList arguments = m_process.arguments();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // The first argument is the program's own path: only its file name says how it was built or named.
        const QString &argument = arguments[i];
        const QStringView text = i == 0 ? QStringView(argument).mid(argument.lastIndexOf(u'/') + 1) : argument;
        // "test" also covers "xctest".
        if (text.contains(u"test"))
            return true;
    }
    return m_process.bundlePath().endsWith(u".xctest");
}

} // namespace tobrin
