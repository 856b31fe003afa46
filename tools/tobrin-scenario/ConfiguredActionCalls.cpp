// Scenario calls of the action search and of one configured action's stored form and texts. They need none
// of the program's objects.

#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "ScenarioRegistry.h"
#include "Tobrin/model/ActionSearch.h"
#include "Tobrin/model/ConfiguredActionJson.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

namespace {

void rejectUnknownArguments(const QJsonObject &args, const QStringList &known)
{
    for (const QString &name : args.keys()) {
        if (!known.contains(name))
            throw ScenarioError { u"unknown argument \"%1\""_s.arg(name) };
    }
}

// Every action the picker offers whose score is above 0, in catalogue order.
QJsonValue search(ScenarioContext &, const QJsonObject &args)
{
    rejectUnknownArguments(args, { u"text"_s });
    const QString text = ScenarioContext::requireString(args, u"text"_s);
    QJsonArray matches;
    for (const KeyAction action : allConfigurableActions()) {
        if (const int score = searchScore(action, text); score > 0)
            matches.append(QJsonObject { { u"action"_s, rawValue(action) }, { u"score"_s, score } });
    }
    return matches;
}

// A string argument is the entry's raw text, so damaged text can be given; anything else is the entry itself.
std::optional<QJsonValue> entryValue(const QJsonValue &record, QString *error)
{
    if (!record.isString())
        return record;
    // Wrapped in an array so that any JSON value, a bare string included, parses.
    QJsonParseError parseError {};
    const QJsonDocument doc = QJsonDocument::fromJson("[" + record.toString().toUtf8() + "]", &parseError);
    if (parseError.error != QJsonParseError::NoError || doc.array().size() != 1) {
        *error = u"the record is not JSON"_s;
        return std::nullopt;
    }
    return doc.array().at(0);
}

// One key's entry read as the mappings file reads it, then written back and described.
QJsonValue configuredAction(ScenarioContext &, const QJsonObject &args)
{
    rejectUnknownArguments(args, { u"key"_s, u"record"_s });
    const QString keyName = ScenarioContext::requireString(args, u"key"_s);
    const std::optional<FKey> key = fromRaw<FKey>(keyName);
    if (!key)
        throw ScenarioError { u"\"%1\" is no key"_s.arg(keyName) };
    const QJsonValue record = ScenarioContext::require(args, u"record"_s);

    QString error;
    const std::optional<QJsonValue> entry = entryValue(record, &error);
    const std::optional<ConfiguredAction> config = entry ? readConfiguredActionLenient(*entry, &error) : std::nullopt;
    if (!config)
        return QJsonObject { { u"error"_s, error } };

    QJsonArray shortcuts;
    for (const CustomShortcut &shortcut : config->allShortcuts())
        shortcuts.append(shortcut.displayString());
    return QJsonObject {
        { u"stored"_s, writeConfiguredAction(*config) },
        { u"displayTitle"_s, config->displayTitle() },
        { u"summaryLines"_s, QJsonArray::fromStringList(config->summaryLines()) },
        { u"isEffectivelyCustom"_s, config->isEffectivelyCustom(*key) },
        { u"allShortcuts"_s, shortcuts },
    };
}

const ScenarioRegistry::Registration registration([](ScenarioRegistry &registry) {
    registry.addCall(u"search"_s, search);
    registry.addCall(u"configuredAction"_s, configuredAction);
});

} // namespace

} // namespace tobrin::scenario
