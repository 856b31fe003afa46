/*
 * Drives one JSON scenario from start to verdict. The setup files and defaults are written first,
 * the program is built on them, then world fields are applied and the steps run in order on the
 * simulated clock. What the system traces becomes lines that go to the sink at once and are also
 * kept; the expectations are compared with the kept lines after the last step. The helpers report
 * bad input by throwing ScenarioError, which run() turns into Outcome::Malformed and an error text
 * that begins with the place it came from.
 */
#include "ScenarioRunner.h"

#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "ScenarioRegistry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace tobrin::scenario {

namespace {

QString describe(const QJsonValue &v)
{
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    // QJsonDocument holds only an object or an array, so a plain value is wrapped in an array and
    // the brackets are cut off again: 5 becomes "[5]", then "5]", then "5".
    return QString::fromUtf8(QJsonDocument(QJsonArray { v }).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// The caller's wording in what becomes the subject of the error, as in "setup.files must be an
// object".
QJsonObject requireObject(const QJsonValue &v, const QString &what)
{
    if (!v.isObject())
        throw ScenarioError { what + QStringLiteral(" must be an object") };
    return v.toObject();
}

bool sameJson(const QJsonValue &a, const QJsonValue &b)
{
    // Numbers match within a tolerance that grows with the expected value but is at least 1e-9:
    // for 2000 it is 2e-6, for 0.5 it stays 1e-9.
    if (a.isDouble() && b.isDouble())
        return std::abs(a.toDouble() - b.toDouble()) <= 1e-9 * std::max(1.0, std::abs(a.toDouble()));
    if (a.isObject() && b.isObject()) {
        const QJsonObject x = a.toObject(), y = b.toObject();
        // keys() is sorted, so the order in which members were written does not matter, but a
        // nested object must have exactly the same members, with none extra.
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.begin(); it != x.end(); ++it) {
            if (!sameJson(it.value(), y.value(it.key())))
                return false;
        }
        return true;
    }
    if (a.isArray() && b.isArray()) {
        const QJsonArray x = a.toArray(), y = b.toArray();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!sameJson(x.at(i), y.at(i)))
                return false;
        }
        return true;
    }
    return a == b;
}

// True when every field the expectation names (besides "kind") equals the line's.
bool matches(const QJsonObject &expect, const QJsonObject &line)
{
    // Fields the line has and the expectation leaves out are ignored at this top level only;
    // nested objects go through sameJson and need equal key sets. A field expected to be null must
    // still be present in the line.
    for (auto it = expect.begin(); it != expect.end(); ++it) {
        if (!line.contains(it.key()) || !sameJson(it.value(), line.value(it.key())))
            return false;
    }
    return true;
}

// Has to run before buildProgram(), so that the program starts with these files and defaults
// already in place.
void applySetup(ScenarioContext &ctx, const QJsonObject &setup)
{
    // "world" and "testEnvironment" are accepted but not read here: run() applies the world after
    // the program is built and hands the whole setup to buildProgram().
    static const QStringList known { QStringLiteral("files"), QStringLiteral("defaults"), QStringLiteral("world"),
        QStringLiteral("testEnvironment") };
    for (const QString &key : setup.keys()) {
        if (!known.contains(key))
            throw ScenarioError { QStringLiteral("setup: unknown member \"%1\"").arg(key) };
    }
    // A missing member counts as an empty object, while an explicit null is refused because it is
    // not an object. "defaults" below follows the same rule.
    const QJsonObject files
        = requireObject(setup.value(QStringLiteral("files")).isUndefined() ? QJsonValue(QJsonObject {})
                                                                           : setup.value(QStringLiteral("files")),
            QStringLiteral("setup.files"));
    for (auto it = files.begin(); it != files.end(); ++it) {
        // Names are limited to entries directly in the data folder, so "a/b.json" and ".hidden"
        // are both refused.
        if (it.key().isEmpty() || it.key().contains(u'/') || it.key().startsWith(u'.'))
            throw ScenarioError { QStringLiteral("setup.files: \"%1\" is not a plain file name").arg(it.key()) };
        // A string is the file's raw text (for damaged files); any other value is written as JSON.
        const QByteArray bytes = it.value().isString()
            ? it.value().toString().toUtf8()
            : (it.value().isArray() ? QJsonDocument(it.value().toArray()) : QJsonDocument(it.value().toObject()))
                  .toJson(QJsonDocument::Indented);
        // For a number, boolean or null the bytes above come from an empty object, but this throw
        // comes before the write, so they never reach the folder.
        if (!it.value().isString() && !it.value().isArray() && !it.value().isObject())
            throw ScenarioError {
                QStringLiteral("setup.files: \"%1\" must be a string, object or array").arg(it.key())
            };
        if (!ctx.system.dataFolder.writeAtomically(it.key(), bytes))
            throw ScenarioError { QStringLiteral("setup.files: cannot write \"%1\"").arg(it.key()) };
    }
    const QJsonObject defaults
        = requireObject(setup.value(QStringLiteral("defaults")).isUndefined() ? QJsonValue(QJsonObject {})
                                                                              : setup.value(QStringLiteral("defaults")),
            QStringLiteral("setup.defaults"));
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        ctx.system.settings.setValue(it.key(), it.value().toVariant());
}

// Fields are applied in sorted key order, not in the order written. An unknown name stops the run
// at that point, after the fields sorted before it have taken effect.
void applyWorld(ScenarioContext &ctx, const QJsonValue &worldValue, const QString &where)
{
    const QJsonObject world = requireObject(worldValue, where);
    for (auto it = world.begin(); it != world.end(); ++it) {
        const ScenarioRegistry::WorldField *field = ScenarioRegistry::instance().worldField(it.key());
        if (!field)
            throw ScenarioError { QStringLiteral("%1: unknown world field \"%2\"").arg(where, it.key()) };
        (*field)(ctx, it.value());
    }
}

} // namespace

// The sink must hold a function, because run() calls it for each traced line without checking.
ScenarioRunner::ScenarioRunner(std::function<void(const QByteArray &)> sink)
    : m_sink(std::move(sink))
{
}

// A file that cannot be opened, is not JSON or holds an array at the top level ends as Malformed
// before anything is simulated, so the sink receives no lines.
ScenarioRunner::Outcome ScenarioRunner::runFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return Outcome::Malformed;
    }
    QJsonParseError parseError {};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        m_error = QStringLiteral("%1: not JSON at offset %2: %3")
                      .arg(path)
                      .arg(parseError.offset)
                      .arg(parseError.errorString());
        return Outcome::Malformed;
    }
    if (!doc.isObject()) {
        m_error = QStringLiteral("%1: a scenario is a JSON object").arg(path);
        return Outcome::Malformed;
    }
    return run(doc.object());
}

ScenarioRunner::Outcome ScenarioRunner::run(const QJsonObject &scenario)
{
    // The lines outlive the context: the program may still record while it is being destroyed.
    QList<QJsonObject> lines;
    // Each run gets its own context, so no simulated state carries over from one scenario to the
    // next.
    ScenarioContext ctx;
    ctx.screenshotFolder = m_screenshotFolder;
    ctx.system.trace.setObserver([&](const sim::TraceEntry &entry) {
        QJsonObject line = entry.toJson();
        // Rounds the time to six decimals, so 1.23456789 becomes 1.234568. The rounded line is
        // both printed and kept, so an expectation on "at" is compared with the value seen in the
        // output.
        line.insert(QStringLiteral("at"), std::round(entry.at * 1e6) / 1e6);
        lines.append(line);
        m_sink(QJsonDocument(line).toJson(QJsonDocument::Compact));
    });

    // Tracks the part being worked on, for the prefix of the error text; the loop below changes it
    // to "step 1", "step 2" and so on.
    QString where = QStringLiteral("setup");
    try {
        for (const QString &key : scenario.keys()) {
            if (key != u"setup" && key != u"steps" && key != u"expect")
                throw ScenarioError { QStringLiteral("unknown member \"%1\"").arg(key) };
        }
        const QJsonObject setup
            = requireObject(scenario.contains(u"setup") ? scenario.value(u"setup") : QJsonValue(QJsonObject {}),
                QStringLiteral("setup"));
        applySetup(ctx, setup);
        // Comes between the two halves of the setup: files and defaults must exist before the
        // program is built, and world fields are applied to a system that already has the program
        // running on it.
        ctx.buildProgram(setup);
        if (setup.contains(u"world"))
            applyWorld(ctx, setup.value(u"world"), QStringLiteral("setup.world"));

        const QJsonValue stepsValue = scenario.value(u"steps");
        // "steps" is required, since an absent member is not an array either, but an empty array
        // is accepted.
        if (!stepsValue.isArray())
            throw ScenarioError { QStringLiteral("\"steps\" must be an array") };
        const QJsonArray steps = stepsValue.toArray();
        double lastAt = 0.0;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            where = QStringLiteral("step %1").arg(i + 1);
            const QJsonObject step = requireObject(steps.at(i), QStringLiteral("the step"));
            const QJsonValue at = step.value(u"at");
            // Times may repeat but never go back, and a step without "at" keeps the previous time.
            // With steps at 1, none and 0.5, the second runs at 1 and the third is refused. Since
            // lastAt starts at 0, a negative first time is refused too.
            if (!at.isUndefined() && (!at.isDouble() || !std::isfinite(at.toDouble()) || at.toDouble() < lastAt))
                throw ScenarioError { QStringLiteral("\"at\" must be a number not before the previous step") };
            if (at.isDouble())
                lastAt = at.toDouble();
            // The clock moves before the actions, so they take place at this step's own time.
            ctx.system.scheduler.advanceTo(lastAt);

            int actions = 0;
            // keys() is sorted, so within one step a call runs first, then the dump, the event and
            // the world change, whatever order the scenario wrote them in. A world change that a
            // call depends on therefore belongs in an earlier step.
            for (const QString &key : step.keys()) {
                if (key == u"at")
                    continue;
                ++actions;
                if (key == u"world") {
                    applyWorld(ctx, step.value(key), QStringLiteral("world"));
                } else if (key == u"event") {
                    const ScenarioRegistry::EventHandler *handler = ScenarioRegistry::instance().eventHandler();
                    if (!handler)
                        throw ScenarioError { QStringLiteral("events are not supported yet") };
                    (*handler)(ctx, requireObject(step.value(key), QStringLiteral("\"event\"")));
                } else if (key == u"call") {
                    const QString name = step.value(key).toString();
                    const ScenarioRegistry::Call *call = ScenarioRegistry::instance().call(name);
                    if (!call)
                        throw ScenarioError { QStringLiteral("unknown call \"%1\"").arg(step.value(key).toString()) };
                    const QJsonObject args
                        = requireObject(step.contains(u"args") ? step.value(u"args") : QJsonValue(QJsonObject {}),
                            QStringLiteral("\"args\""));
                    const QJsonValue result = (*call)(ctx, args);
                    // Recorded once the call has returned, so lines traced during the call come
                    // before its "result" line, and expectations must list them in that order.
                    ctx.system.trace.record(QStringLiteral("result"),
                        { { QStringLiteral("call"), name }, { QStringLiteral("value"), result } });
                } else if (key == u"args") {
                    // "args" only accompanies a call and is not an action itself, so the increment
                    // above is taken back: a call with args counts as 1.
                    --actions;
                    if (!step.contains(u"call"))
                        throw ScenarioError { QStringLiteral("\"args\" without a \"call\"") };
                } else if (key == u"dump") {
                    const QJsonValue names = step.value(key);
                    if (!names.isArray())
                        throw ScenarioError { QStringLiteral("\"dump\" must be an array of file names") };
                    for (const QJsonValue &n : names.toArray()) {
                        if (!n.isString() || n.toString().contains(u'/'))
                            throw ScenarioError { QStringLiteral("\"dump\" names plain file names") };
                        // A file that does not exist is recorded with null content, which tells it
                        // apart from an empty one. The contents go through the trace, so
                        // expectations can match them.
                        const auto bytes = ctx.system.dataFolder.bytesOf(n.toString());
                        ctx.system.trace.record(QStringLiteral("file"),
                            { { QStringLiteral("name"), n.toString() },
                                { QStringLiteral("content"),
                                    bytes ? QJsonValue(QString::fromUtf8(*bytes)) : QJsonValue() } });
                    }
                } else {
                    throw ScenarioError { QStringLiteral("unknown member \"%1\"").arg(key) };
                }
            }
            // A step holding only "at" is refused, while { "at": 5, "dump": [] } passes, because
            // the empty dump still counts as one action.
            if (actions == 0)
                throw ScenarioError { QStringLiteral("the step does nothing") };
        }
        // The last step has no later advanceTo() behind it, so the scheduler gets one more turn
        // here, and what that traces can still meet an expectation.
        ctx.system.scheduler.runDue();
    } catch (const ScenarioError &e) {
        // Only ScenarioError is turned into an outcome; any other exception leaves run(). Lines
        // already sent to the sink stay sent.
        m_error = where + QStringLiteral(": ") + e.message;
        return Outcome::Malformed;
    }

    // Expectations match in order: each one must be found after the line that matched the one before.
    const QJsonValue expectValue = scenario.value(u"expect");
    if (expectValue.isUndefined())
        return Outcome::Ran;
    if (!expectValue.isArray()) {
        m_error = QStringLiteral("expect: must be an array");
        return Outcome::Malformed;
    }
    qsizetype next = 0;
    const QJsonArray expects = expectValue.toArray();
    for (qsizetype i = 0; i < expects.size(); ++i) {
        // Each expectation is checked for form only when its turn comes, so an earlier miss is
        // reported before a malformed later one.
        if (!expects.at(i).isObject() || !expects.at(i).toObject().value(u"kind").isString()) {
            m_error = QStringLiteral("expect %1: must be an object with a \"kind\"").arg(i + 1);
            return Outcome::Malformed;
        }
        const QJsonObject expect = expects.at(i).toObject();
        // Takes the first match at or after next and skips the lines between. With lines A, B, A,
        // the expectations A, A match the first and third line, while A, A, B fails because
        // nothing is left after the third.
        while (next < lines.size() && !matches(expect, lines.at(next)))
            ++next;
        if (next == lines.size()) {
            m_error = QStringLiteral("expect %1 not met: %2").arg(i + 1).arg(describe(expect));
            return Outcome::ExpectationMissed;
        }
        // Steps past the matched line, so that one line cannot satisfy two expectations.
        ++next;
    }
    return Outcome::Ran;
}

} // namespace tobrin::scenario
