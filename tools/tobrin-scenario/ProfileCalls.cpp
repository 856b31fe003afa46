// Scenario calls of the profile store and the usage statistics, and the world's frontmost application.

#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "ScenarioProgram.h"
#include "ScenarioRegistry.h"
#include "Tobrin/model/ConfiguredActionJson.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

namespace {

// An application known only by its bundle identifier.
RunningApplication application(const QString &bundleId)
{
    RunningApplication app;
    app.bundleIdentifier = bundleId;
    return app;
}

// Both a missing "key" and a text that names no key end the call with an error, so callers can use
// the result without checking it.
FKey requireKey(const QJsonObject &args)
{
    const QString name = ScenarioContext::requireString(args, u"key"_s);
    const std::optional<FKey> key = fromRaw<FKey>(name);
    if (!key)
        throw ScenarioError { u"\"%1\" is no key"_s.arg(name) };
    return *key;
}

// Opens the named profile in the editor, as the main window's profile buttons do.
void selectProfile(KeyProfile &store, const QString &id)
{
    // Only profiles the store offers can be chosen, by exact id. The function returns straight
    // after the change, so the loop does not go on over the list once the store has been altered.
    for (const AppProfile &profile : store.availableProfiles()) {
        if (profile.id() == id) {
            store.setCurrentProfile(profile);
            return;
        }
    }
    throw ScenarioError { u"no profile \"%1\" is offered"_s.arg(id) };
}

// Without a "profile" argument the current profile stays as it is. With one, the selection is not
// undone afterwards, so later calls work on that profile too.
void selectProfileArgument(KeyProfile &store, const QJsonObject &args)
{
    if (args.contains(u"profile"))
        selectProfile(store, ScenarioContext::requireString(args, u"profile"_s));
}

// Null stands for a key without a configuration, which keeps that case apart from any stored
// record.
QJsonValue storedForm(const std::optional<ConfiguredAction> &config)
{
    return config ? QJsonValue(writeConfiguredAction(*config)) : QJsonValue(QJsonValue::Null);
}

QJsonArray actionNames(const QList<KeyAction> &actions)
{
    QJsonArray names;
    for (KeyAction action : actions)
        names.append(rawValue(action));
    return names;
}

// A string names the application's bundle identifier ("" an application without one); null leaves no
// application frontmost.
void setFrontmostApp(ScenarioContext &ctx, const QJsonValue &value)
{
    // Serves both the world field and the "lookup" call. An undefined value is neither null nor a
    // string and ends in the error, so callers have to check that the field is present first.
    if (value.isNull())
        ctx.system.workspace.setFrontmostApplication(std::nullopt);
    else if (value.isString())
        ctx.system.workspace.setFrontmostApplication(application(value.toString()));
    else
        throw ScenarioError { u"\"frontmostApp\" must be a string or null"_s };
}

const ScenarioRegistry::Registration registration([](ScenarioRegistry &registry) {
    registry.addWorldField(u"frontmostApp"_s, setFrontmostApp);

    registry.addCall(u"profiles"_s, [](ScenarioContext &ctx, const QJsonObject &) -> QJsonValue {
        const KeyProfile &store = ctx.program().keyProfile;
        QJsonArray profiles;
        for (const AppProfile &profile : store.availableProfiles()) {
            const auto &bundleId = profile.bundleIdentifier();
            profiles.append(QJsonObject { { u"id"_s, profile.id() }, { u"name"_s, profile.name() },
                { u"bundleId"_s, bundleId ? QJsonValue(*bundleId) : QJsonValue() },
                { u"icon"_s, profile.iconName() } });
        }
        return QJsonObject { { u"profiles"_s, profiles }, { u"current"_s, store.currentProfile().id() } };
    });

    registry.addCall(u"selectProfile"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        KeyProfile &store = ctx.program().keyProfile;
        selectProfile(store, ScenarioContext::requireString(args, u"id"_s));
        return store.currentProfile().id();
    });

    registry.addCall(u"addProfile"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        KeyProfile &store = ctx.program().keyProfile;
        const QString icon = args.contains(u"icon") ? ScenarioContext::requireString(args, u"icon"_s) : u"app"_s;
        // The required texts are read while the arguments are put together, so a missing "name" or
        // "bundleId" fails before the store is changed. Without "icon" the profile gets "app".
        store.addAppProfile(
            ScenarioContext::requireString(args, u"name"_s), ScenarioContext::requireString(args, u"bundleId"_s), icon);
        return store.currentProfile().id();
    });

    registry.addCall(u"setConfiguredAction"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        KeyProfile &store = ctx.program().keyProfile;
        const FKey key = requireKey(args);
        // The key and the record are both checked before a profile is selected, so a malformed
        // call leaves the current profile alone.
        const std::optional<ConfiguredAction> config
            = readConfiguredActionLenient(ScenarioContext::require(args, u"record"_s));
        if (!config)
            throw ScenarioError { u"\"record\" is no stored configured action"_s };
        // setConfig() and currentMappings() take no profile, so the profile has to be chosen
        // before either is called. An unknown profile throws here, before anything is stored.
        selectProfileArgument(store, args);
        store.setConfig(*config, key);
        // The answer is read back from the store instead of repeating the record, so it shows what
        // was really kept, or null when the key has no entry. The mappings are held in a local so
        // that find() and end() refer to the same container.
        const KeyMappings now = store.currentMappings();
        const auto entry = now.find(key);
        return storedForm(entry == now.end() ? std::nullopt : std::optional<ConfiguredAction>(entry->second));
    });

    registry.addCall(u"resetKey"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        KeyProfile &store = ctx.program().keyProfile;
        const FKey key = requireKey(args);
        // Has to come before the reset, which names only the key and no profile.
        selectProfileArgument(store, args);
        store.resetToDefault(key);
        return QJsonValue::Null;
    });

    registry.addCall(u"setSwitch"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        KeyProfile &store = ctx.program().keyProfile;
        const QString name = ScenarioContext::requireString(args, u"name"_s);
        const QJsonValue value = ScenarioContext::require(args, u"value"_s);
        // Checked before the name is compared, so a value that is not a boolean is reported even
        // when the switch name is unknown too.
        if (!value.isBool())
            throw ScenarioError { u"argument \"value\" must be true or false"_s };
        if (name == u"master") {
            store.setInterceptionEnabled(value.toBool());
            // Each branch answers with the store's own state after the change, not with the value
            // passed in.
            return store.isInterceptionEnabled();
        }
        if (name == u"functionKeys") {
            store.setFunctionKeysEnabled(value.toBool());
            return store.isFunctionKeysEnabled();
        }
        if (name == u"otherKeys") {
            store.setOtherKeysEnabled(value.toBool());
            return store.isOtherKeysEnabled();
        }
        throw ScenarioError { u"no switch \"%1\" (master, functionKeys or otherKeys)"_s.arg(name) };
    });

    registry.addCall(u"lookup"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        const FKey key = requireKey(args);
        // The application is set before the key is looked up and is not put back afterwards, so it
        // stays frontmost for the calls that follow. Without the argument the lookup runs with the
        // application that is frontmost already.
        if (args.contains(u"frontmostApp"))
            setFrontmostApp(ctx, args.value(u"frontmostApp"));
        return storedForm(ctx.program().keyProfile.runtimeCustomConfig(key));
    });

    registry.addCall(u"usage"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        const ActionUsageTracker &usage = ctx.program().actionUsage;
        const qint64 limit = args.contains(u"limit") ? ScenarioContext::requireInteger(args, u"limit"_s) : 5;
        // The range is checked on the 64-bit value, before the casts to int below. Cast first, a
        // limit of 4294967297 would shrink to 1 and pass. Zero is allowed, and a call without
        // "limit" uses 5.
        if (limit < 0 || limit > kKeyActionCount)
            throw ScenarioError { u"argument \"limit\" must be from 0 to %1"_s.arg(kKeyActionCount) };
        QJsonObject out { { u"frequent"_s,
                              actionNames(usage.actions(ActionUsageFilter::frequentlyUsed, static_cast<int>(limit))) },
            { u"recent"_s, actionNames(usage.actions(ActionUsageFilter::recentlyUsed, static_cast<int>(limit))) } };
        // The use counts of the actions named, on request.
        if (args.contains(u"counts")) {
            const QJsonValue names = args.value(u"counts");
            if (!names.isArray())
                throw ScenarioError { u"argument \"counts\" must be a list of action names"_s };
            QJsonObject counts;
            // One unknown name fails the whole call, so no partial counts are answered. A name
            // listed twice gives one member, since the second insert replaces the first.
            for (const QJsonValue &name : names.toArray()) {
                const std::optional<KeyAction> action = fromRaw<KeyAction>(name.toString());
                if (!action)
                    throw ScenarioError { u"\"%1\" is no action"_s.arg(name.toString()) };
                counts.insert(name.toString(), usage.useCount(*action));
            }
            out.insert(u"counts"_s, counts);
        }
        return out;
    });
});

} // namespace

} // namespace tobrin::scenario
