/*
 * Turns configured actions, shortcuts and chain steps into JSON objects and reads them back from
 * values that may be damaged. The writer of an action calls those of the records it holds. Reading
 * an action first tells the older bare string from the object form, then takes each field through
 * a small typed helper that gives a default or none for a bad value, and hands the result to the
 * ConfiguredAction constructor. Shortcuts and actions are read forgivingly, while a chain step
 * fails on its first bad field. Only constants are shared, so calls can come in any order.
 */
#include "Tobrin/model/ConfiguredActionJson.h"

#include <QJsonArray>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// The members of the stored form, each named once for reading and writing.
namespace field {
// Stored entries are found by these exact, case-sensitive texts. If one changes, entries written
// before read as if that member were missing: an action's option falls back to its default, but a
// chain step without id, type or delayMs is refused and takes its whole chain with it.
const QString id = u"id"_s;
const QString command = u"command"_s;
const QString option = u"option"_s;
const QString control = u"control"_s;
const QString shift = u"shift"_s;
const QString keyCode = u"keyCode"_s;
const QString keyDisplay = u"keyDisplay"_s;
const QString type = u"type"_s;
const QString delayMs = u"delayMs"_s;
const QString customShortcut = u"customShortcut"_s;
const QString textSnippet = u"textSnippet"_s;
const QString customURL = u"customURL"_s;
const QString keyAction = u"keyAction"_s;
const QString action = u"action"_s;
const QString screenCaptureMode = u"screenCaptureMode"_s;
const QString screenCaptureDestination = u"screenCaptureDestination"_s;
const QString forceQuitMode = u"forceQuitMode"_s;
const QString customShortcuts = u"customShortcuts"_s;
const QString multiKeyMode = u"multiKeyMode"_s;
const QString chainSteps = u"chainSteps"_s;
const QString customAppName = u"customAppName"_s;
const QString customAppBundleId = u"customAppBundleId"_s;
const QString customAppPath = u"customAppPath"_s;
const QString quickFlipCompanionBundleId = u"quickFlipCompanionBundleId"_s;
const QString quickFlipCompanionAppName = u"quickFlipCompanionAppName"_s;
} // namespace field

// JSON type names for error messages.
QString jsonTypeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return u"null"_s;
    case QJsonValue::Bool:
        return u"a Boolean"_s;
    case QJsonValue::Double:
        return u"a number"_s;
    case QJsonValue::String:
        return u"a string"_s;
    case QJsonValue::Array:
        return u"an array"_s;
    case QJsonValue::Object:
        return u"an object"_s;
    // QJsonObject::value() gives Undefined for an absent key, hence "missing" below.
    case QJsonValue::Undefined:
        break;
    }
    return u"missing"_s;
}

// Readers can be called without an error pointer, as wholeList does, so a null one is simply
// skipped.
void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

// The standard 36-character form only (hex digits in either case, hyphens at 8, 13, 18 and 23); no braces.
std::optional<QUuid> uuidValue(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    // The shape is checked before parsing because QUuid::fromString also takes a braced form and
    // answers a failure with a null UUID, which would look like an id that was read.
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        // The place decides what is right: a hyphen passes at index 8 but fails at index 7, where
        // a hex digit is due.
        if (hyphenPlace ? c != u'-' : !hex)
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

// Gives the 36-character form that uuidValue accepts. Upper case loses nothing, since either case
// parses to the same id.
QString uuidText(const QUuid &id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

// A JSON number that is a whole number within the range, read and compared as an integer: as a double, the
// largest 64-bit values would round up and out of range. Fractions, Booleans and the rest are not integers.
std::optional<qint64> integerValue(const QJsonValue &value, qint64 min, qint64 max)
{
    // toInteger() gives its fallback for a fraction or a number beyond 64 bits; two fallbacks tell that apart.
    const qint64 n = value.toInteger(0);
    // For 2.5 the two calls give 0 and 1, so the value is refused; for 7 both give 7. The bounds
    // are inclusive: with 0 and 65535 as limits, 65535 passes and 65536 does not.
    if (!value.isDouble() || n != value.toInteger(1) || n < min || n > max)
        return std::nullopt;
    return n;
}

// Keeps an empty string, which is a value, apart from a value of another type, which is none;
// toString() alone would give an empty text for both.
std::optional<QString> stringValue(const QJsonValue &value)
{
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// One fallback covers a missing member, a wrong type and a name that fromRaw does not know, so a
// bad option does not cost the rest of the action. The fallbacks passed in below repeat the
// defaults of ConfiguredActionFields, and the two have to change together.
template <class T> T enumValue(const QJsonValue &value, T fallback)
{
    return value.isString() ? fromRaw<T>(value.toString()).value_or(fallback) : fallback;
}

// Leaves the key out when there is no value, which the readers take as none. The parameter is
// generic so that different optional types fit, as long as they test as a condition and
// dereference to a text.
void insertIfPresent(QJsonObject &object, const QString &key, const auto &text)
{
    if (text)
        object.insert(key, *text);
}

// Action names of older versions, read in the object form only.
std::optional<KeyAction> legacyAction(QStringView name)
{
    // Several old names lead to one action, so the translation goes one way: once the entry is
    // written again, it carries the action's current name. The match is exact, including case.
    static constexpr struct {
        QStringView name;
        KeyAction action;
    } kLegacy[] = {
        { u"sleep_mac", KeyAction::sleepDevice },
        { u"sleep_computer", KeyAction::sleepDevice },
        { u"system_sleep", KeyAction::sleepDevice },
        { u"shut_down_mac", KeyAction::shutDown },
        { u"shutdown", KeyAction::shutDown },
        { u"power_off", KeyAction::shutDown },
        { u"restart_mac", KeyAction::restart },
        { u"reboot", KeyAction::restart },
    };
    for (const auto &entry : kLegacy) {
        if (entry.name == name)
            return entry.action;
    }
    return std::nullopt;
}

KeyAction actionOfObject(const QJsonValue &value)
{
    if (!value.isString())
        return KeyAction::calculator;
    const QString name = value.toString();
    // Current names are tried first, so a name that is both current and old keeps its current
    // meaning. A name found in neither place ends as the calculator action.
    if (const auto current = fromRaw<KeyAction>(name))
        return *current;
    return legacyAction(name).value_or(KeyAction::calculator);
}

// The whole list as far as `limit`, or nothing when one element of that cannot be read: a damaged list is dropped,
// never shortened.
template <class T>
QList<T> wholeList(const QJsonValue &value, std::optional<T> (*readElement)(const QJsonValue &, QString *),
    qsizetype limit = std::numeric_limits<qsizetype>::max())
{
    // An absent member is Undefined rather than an array, so it reads as an empty list like a
    // value of the wrong kind.
    if (!value.isArray())
        return {};
    const QJsonArray array = value.toArray();
    // Elements past the limit are not looked at, so damage there does no harm. With 1200 stored
    // elements and a limit of 1000, a bad one at index 1100 goes unnoticed, while a bad one at
    // index 500 empties the list.
    const qsizetype count = std::min(array.size(), limit);
    // Sized once: thousands of these lists are kept, and a grown one keeps its spare room.
    QList<T> elements;
    elements.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        std::optional<T> read = readElement(array.at(i), nullptr);
        // Discards the elements gathered so far as well. A chain that lost a step in the middle
        // would do something other than what was set up.
        if (!read)
            return {};
        elements.append(std::move(*read));
    }
    return elements;
}

// Reads an optional member of a chain step: absent or null is none, a value of the wrong kind is an error.
template <class T, class Read>
bool readOptionalMember(const QJsonObject &object, const QString &key, std::optional<T> &out, QString *error, Read read)
{
    const QJsonValue value = object.value(key);
    // Leaves `out` untouched, so the caller must pass one that holds no value yet.
    if (value.isUndefined() || value.isNull())
        return true;
    // A refused value leaves `out` empty. A number stored as the text snippet, for instance, gives
    // the message: chain step: "textSnippet" cannot be read from a number.
    out = read(value);
    if (!out) {
        setError(error, u"chain step: \"%1\" cannot be read from %2"_s.arg(key, jsonTypeName(value)));
        return false;
    }
    return true;
}

} // namespace

QJsonObject writeCustomShortcut(const CustomShortcut &shortcut)
{
    // Every member is written, flags that are false included. The key text goes out as recorded,
    // since upper-casing belongs to displayString().
    return QJsonObject {
        { field::id, uuidText(shortcut.id) },
        { field::command, shortcut.command },
        { field::option, shortcut.option },
        { field::control, shortcut.control },
        { field::shift, shortcut.shift },
        { field::keyCode, shortcut.keyCode },
        { field::keyDisplay, shortcut.keyDisplay },
    };
}

QJsonObject writeChainStep(const ActionChainStep &step)
{
    // These three members are written unconditionally because readChainStepStrict refuses a step
    // that lacks one of them.
    QJsonObject object {
        { field::id, uuidText(step.id) },
        { field::type, rawValue(step.type) },
        { field::delayMs, step.delayMs },
    };
    if (step.customShortcut)
        object.insert(field::customShortcut, writeCustomShortcut(*step.customShortcut));
    insertIfPresent(object, field::textSnippet, step.textSnippet);
    insertIfPresent(object, field::customURL, step.customURL);
    if (step.keyAction)
        object.insert(field::keyAction, rawValue(*step.keyAction));
    return object;
}

QJsonObject writeConfiguredAction(const ConfiguredAction &config)
{
    // Both lists are built first and stored even when empty; an empty array reads back as an empty
    // list.
    QJsonArray shortcuts;
    for (const CustomShortcut &shortcut : config.customShortcuts)
        shortcuts.append(writeCustomShortcut(shortcut));
    QJsonArray steps;
    for (const ActionChainStep &step : config.chainSteps)
        steps.append(writeChainStep(step));

    // Options are stored as their rawValue texts, which enumValue and actionOfObject look up again
    // when reading.
    QJsonObject object {
        { field::action, rawValue(config.action) },
        { field::screenCaptureMode, rawValue(config.screenCaptureMode) },
        { field::screenCaptureDestination, rawValue(config.screenCaptureDestination) },
        { field::forceQuitMode, rawValue(config.forceQuitMode) },
        { field::customShortcuts, shortcuts },
        { field::multiKeyMode, rawValue(config.multiKeyMode) },
        { field::chainSteps, steps },
    };
    // Written beside the list, not instead of it. The reader passes both to the constructor, which
    // settles how they relate.
    if (config.customShortcut)
        object.insert(field::customShortcut, writeCustomShortcut(*config.customShortcut));
    insertIfPresent(object, field::textSnippet, config.textSnippet);
    insertIfPresent(object, field::customURL, config.customURL);
    insertIfPresent(object, field::customAppName, config.customAppName);
    insertIfPresent(object, field::customAppBundleId, config.customAppBundleId);
    insertIfPresent(object, field::customAppPath, config.customAppPath);
    insertIfPresent(object, field::quickFlipCompanionBundleId, config.quickFlipCompanionBundleId);
    insertIfPresent(object, field::quickFlipCompanionAppName, config.quickFlipCompanionAppName);
    return object;
}

std::optional<CustomShortcut> readCustomShortcutLenient(const QJsonValue &value, QString *error)
{
    if (!value.isObject()) {
        setError(error, u"a custom shortcut must be an object, not %1"_s.arg(jsonTypeName(value)));
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    // Only a JSON true sets a modifier; a number 1 or the text "true" leaves it off.
    const auto flag = [&](const QString &key) {
        const QJsonValue v = object.value(key);
        return v.isBool() && v.toBool();
    };
    CustomShortcut shortcut;
    const std::optional<QUuid> id = uuidValue(object.value(field::id));
    // A fresh id is made on each read, so reading the same record without a usable id twice gives
    // two shortcuts that compare unequal.
    shortcut.id = id ? *id : QUuid::createUuid();
    shortcut.command = flag(field::command);
    shortcut.option = flag(field::option);
    shortcut.control = flag(field::control);
    shortcut.shift = flag(field::shift);
    // The range check comes before the cast, so the cast cannot wrap: 70000 becomes 0, not 4464.
    // If the key text is empty too, hasKey() is false and the shortcut is not played.
    shortcut.keyCode = static_cast<std::uint16_t>(integerValue(object.value(field::keyCode), 0, 65535).value_or(0));
    shortcut.keyDisplay = stringValue(object.value(field::keyDisplay)).value_or(QString());
    return shortcut;
}

std::optional<ActionChainStep> readChainStepStrict(const QJsonValue &value, QString *error)
{
    if (!value.isObject()) {
        setError(error, u"a chain step must be an object, not %1"_s.arg(jsonTypeName(value)));
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    ActionChainStep step;

    // Checks run in the order id, type, delayMs, optional members and stop at the first failure,
    // which is the one the error names. Unlike in a shortcut, a missing id is not replaced by a
    // new one.
    const auto id = uuidValue(object.value(field::id));
    if (!id) {
        setError(error, u"chain step: \"id\" must be a UUID string"_s);
        return std::nullopt;
    }
    step.id = *id;

    const QJsonValue typeValue = object.value(field::type);
    const auto type = typeValue.isString() ? fromRaw<ActionChainStepType>(typeValue.toString()) : std::nullopt;
    if (!type) {
        setError(error, u"chain step: \"type\" must be one of the step kinds"_s);
        return std::nullopt;
    }
    step.type = *type;

    // The limits span all 64-bit integers, so the test is only for a whole number that fits; the
    // sign of the delay is not checked.
    const auto delay = integerValue(
        object.value(field::delayMs), std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    if (!delay) {
        setError(error, u"chain step: \"delayMs\" must be an integer"_s);
        return std::nullopt;
    }
    step.delayMs = *delay;

    // The && chain stops at the first member that fails, so its message is not overwritten by a
    // later one. The nested shortcut is read leniently: bad fields inside it take defaults, and
    // only a value that is not an object fails the step. The key action goes straight to fromRaw,
    // without legacyAction, so an older name that is no longer current fails the step here
    // although it would be translated as the action of an object.
    const bool optionalsRead = readOptionalMember(object, field::customShortcut, step.customShortcut, error,
                                   [](const QJsonValue &v) { return readCustomShortcutLenient(v); })
        && readOptionalMember(object, field::textSnippet, step.textSnippet, error, stringValue)
        && readOptionalMember(object, field::customURL, step.customURL, error, stringValue)
        && readOptionalMember(object, field::keyAction, step.keyAction, error,
            [](const QJsonValue &v) { return v.isString() ? fromRaw<KeyAction>(v.toString()) : std::nullopt; });
    if (!optionalsRead)
        return std::nullopt;
    return step;
}

std::optional<ConfiguredAction> readConfiguredActionLenient(const QJsonValue &value, QString *error)
{
    // This form cannot fail: an unknown name gives the calculator action with default options.
    if (value.isString()) {
        // The older bare form names only the action, and older names are not translated in it.
        return ConfiguredAction(fromRaw<KeyAction>(value.toString()).value_or(KeyAction::calculator));
    }
    if (!value.isObject()) {
        setError(error, u"a configured action must be a string or an object, not %1"_s.arg(jsonTypeName(value)));
        return std::nullopt;
    }
    // From here on nothing fails; each unreadable field falls back by itself, and a damaged list
    // becomes empty. The initialisers below must keep the order in which ConfiguredActionFields
    // declares its members, as C++ demands of designated initialisers.
    const QJsonObject object = value.toObject();
    const auto optionalString = [&](const QString &key) { return stringValue(object.value(key)); };
    // Read separately from the list, so when the list is dropped as damaged, a readable single
    // shortcut still reaches the constructor and can stand in for it.
    const QJsonValue single = object.value(field::customShortcut);

    // The full constructor makes the single shortcut and the list consistent as reading requires.
    return ConfiguredAction(ConfiguredActionFields {
        .action = actionOfObject(object.value(field::action)),
        .screenCaptureMode = enumValue(object.value(field::screenCaptureMode), ScreenCaptureMode::region),
        .screenCaptureDestination
        = enumValue(object.value(field::screenCaptureDestination), ScreenCaptureDestination::clipboard),
        .forceQuitMode = enumValue(object.value(field::forceQuitMode), ForceQuitMode::activeApp),
        .customShortcut = single.isObject() ? readCustomShortcutLenient(single) : std::nullopt,
        .customShortcuts = wholeList(object.value(field::customShortcuts), readCustomShortcutLenient, kMaxShortcuts),
        .multiKeyMode = enumValue(object.value(field::multiKeyMode), MultiKeyPlaybackMode::simultaneous),
        .textSnippet = optionalString(field::textSnippet),
        .customURL = optionalString(field::customURL),
        .customAppName = optionalString(field::customAppName),
        .customAppBundleId = optionalString(field::customAppBundleId),
        .customAppPath = optionalString(field::customAppPath),
        .chainSteps = wholeList(object.value(field::chainSteps), readChainStepStrict),
        .quickFlipCompanionBundleId = optionalString(field::quickFlipCompanionBundleId),
        .quickFlipCompanionAppName = optionalString(field::quickFlipCompanionAppName),
    });
}

} // namespace tobrin
