/*
 * Offers scenarios the key and action tables and the lookup from a raw input code to a key. Two of
 * the calls take no arguments and walk all cases of an enum, turning each into a JSON object by
 * way of the model's free functions. The third picks a lookup by the names of its arguments and
 * checks their range before narrowing them. None of them uses the scenario's context, so their
 * results do not depend on its state, and bad arguments end in a ScenarioError.
 */
#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "ScenarioRegistry.h"
#include "Tobrin/model/FKey.h"
#include "Tobrin/model/KeyAction.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <cstdint>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

namespace {

// Names every argument received, not just the first, so one run shows all that must be removed.
void requireNoArguments(const QJsonObject &args)
{
    if (!args.isEmpty())
        throw ScenarioError { u"the call takes no arguments, got \"%1\""_s.arg(args.keys().join(u"\", \""_s)) };
}

// An integer argument within [min, max]. The range is checked on the number as written, since a number too
// large for 64 bits does not come through as an integer.
qint64 integerIn(const QJsonObject &args, const QString &name, qint64 min, qint64 max)
{
    const qint64 value = ScenarioContext::requireInteger(args, name);
    const double written = args.value(name).toDouble();
    // Both limits are allowed. This check protects the narrowing casts in mapKey: a keyCode of
    // 70000 is refused here, where a cast to 16 bits would turn it into 4464.
    if (written < static_cast<double>(min) || written > static_cast<double>(max))
        throw ScenarioError { u"argument \"%1\" must lie between %2 and %3"_s.arg(name).arg(min).arg(max) };
    return value;
}

QJsonValue keys(ScenarioContext &, const QJsonObject &args)
{
    requireNoArguments(args);
    QJsonArray out;
    // The array follows the order of allCases, so a reordering there changes this call's output.
    for (FKey key : allCases<FKey>()) {
        out.append(QJsonObject {
            { u"rawValue"_s, rawValue(key) },
            { u"group"_s, isFunctionRowKey(key) ? u"functionKeys"_s : u"otherKeys"_s },
            { u"displayName"_s, displayName(key) },
            { u"defaultLabel"_s, defaultLabel(key) },
            { u"defaultIcon"_s, defaultIcon(key) },
            { u"virtualKeyCode"_s, virtualKeyCode(key) },
            { u"defaultAction"_s, rawValue(defaultAction(key)) },
        });
    }
    return out;
}

QJsonValue catalogue(ScenarioContext &, const QJsonObject &args)
{
    requireNoArguments(args);
    QJsonArray out;
    // Lists every action, including those that cannot be configured; the configurable member tells
    // them apart.
    for (KeyAction action : allCases<KeyAction>()) {
        out.append(QJsonObject {
            { u"rawValue"_s, rawValue(action) },
            { u"title"_s, title(action) },
            { u"subtitle"_s, subtitle(action) },
            { u"icon"_s, icon(action) },
            { u"category"_s, rawValue(category(action)) },
            { u"keywords"_s, QJsonArray::fromStringList(keywords(action)) },
            { u"configurable"_s, isConfigurable(action) },
        });
    }
    return out;
}

// One of {"keyCode"}, {"systemKeyType"}, {"hidUsage"} or {"usagePage", "usage"}; the key's raw value or null.
QJsonValue mapKey(ScenarioContext &, const QJsonObject &args)
{
    constexpr qint64 maxUInt32 = std::numeric_limits<std::uint32_t>::max();
    // The whole list of names is compared, so a form matches only with exactly its own arguments.
    // Giving both keyCode and hidUsage matches none and throws.
    const QStringList names = args.keys(); // sorted
    std::optional<FKey> key;
    if (names == QStringList { u"keyCode"_s }) {
        key = fkeyFromKeyCode(
            static_cast<std::uint16_t>(integerIn(args, u"keyCode"_s, 0, std::numeric_limits<std::uint16_t>::max())));
    } else if (names == QStringList { u"systemKeyType"_s }) {
        key = fkeyFromSystemKeyType(static_cast<int>(
            integerIn(args, u"systemKeyType"_s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    } else if (names == QStringList { u"hidUsage"_s }) {
        // This form takes the usage as one 32-bit number, while the next takes page and usage
        // separately. Each has its own lookup.
        key = fkeyFromHidUsage(static_cast<std::uint32_t>(integerIn(args, u"hidUsage"_s, 0, maxUInt32)));
    } else if (names == QStringList { u"usage"_s, u"usagePage"_s }) {
        // The list in the condition has usage before usagePage because the names come sorted;
        // swapped, it would never match.
        const auto page = static_cast<std::uint32_t>(integerIn(args, u"usagePage"_s, 0, maxUInt32));
        const auto usage = static_cast<std::uint32_t>(integerIn(args, u"usage"_s, 0, maxUInt32));
        key = fkeyFromPageUsage(page, usage);
    } else {
        // With no arguments at all the message ends in empty braces instead of a pair of stray
        // quotes.
        throw ScenarioError { u"mapKey takes {\"keyCode\"}, {\"systemKeyType\"}, {\"hidUsage\"} or "
                              u"{\"usagePage\", \"usage\"}, got {%1}"_s.arg(
                                  names.isEmpty() ? QString() : u"\""_s + names.join(u"\", \""_s) + u"\""_s) };
    }
    // A code in range that belongs to no key is a normal result and gives null; only wrong
    // arguments throw.
    return key ? QJsonValue(rawValue(*key)) : QJsonValue(QJsonValue::Null);
}

const ScenarioRegistry::Registration registration([](ScenarioRegistry &registry) {
    registry.addCall(u"keys"_s, keys);
    registry.addCall(u"catalogue"_s, catalogue);
    registry.addCall(u"mapKey"_s, mapKey);
});

} // namespace

} // namespace tobrin::scenario
