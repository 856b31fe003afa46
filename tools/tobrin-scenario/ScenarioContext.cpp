/*
 * Holds the program and the open views of a scenario run and reads call arguments with checks. The
 * program exists only after buildProgram(), while the set of views is made at its first use. The
 * argument readers build on require(), so a missing argument is reported before a wrong type.
 */
#include "ScenarioContext.h"

#include "ScenarioError.h"
#include "ScenarioProgram.h"
#include "ViewRegistry.h"

#include <cmath>

namespace tobrin::scenario {

ScenarioContext::ScenarioContext() = default;
// Defined here, where Program and OpenViews are complete types, as their unique_ptr members need
// for deletion.
ScenarioContext::~ScenarioContext() = default;

// If construction throws, m_program stays empty and program() goes on failing.
void ScenarioContext::buildProgram(const QJsonObject &setup) { m_program = std::make_unique<Program>(*this, setup); }

OpenViews &ScenarioContext::views()
{
    if (!m_views)
        m_views = std::make_unique<OpenViews>();
    return *m_views;
}

ScenarioContext::Program &ScenarioContext::program()
{
    if (!m_program)
        throw ScenarioError { QStringLiteral("the program is not built yet") };
    return *m_program;
}

QJsonValue ScenarioContext::require(const QJsonObject &args, const QString &name)
{
    if (!args.contains(name))
        throw ScenarioError { QStringLiteral("missing argument \"%1\"").arg(name) };
    return args.value(name);
}

QString ScenarioContext::requireString(const QJsonObject &args, const QString &name)
{
    const QJsonValue v = require(args, name);
    if (!v.isString())
        throw ScenarioError { QStringLiteral("argument \"%1\" must be a string").arg(name) };
    return v.toString();
}

qint64 ScenarioContext::requireInteger(const QJsonObject &args, const QString &name)
{
    const QJsonValue v = require(args, name);
    // A value that is not a number becomes NaN, which fails the comparison with its own
    // truncation. 2.5 fails as well, since it truncates to 2, while 3.0 passes as 3.
    const double d = v.toDouble(std::nan(""));
    // 2^63 itself is out of range; every integral double below it converts exactly.
    if (!v.isDouble() || std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        throw ScenarioError { QStringLiteral("argument \"%1\" must be an integer").arg(name) };
    return v.toInteger();
}

} // namespace tobrin::scenario
