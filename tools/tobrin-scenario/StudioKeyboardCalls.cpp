// The studio keyboard in scenarios: the tactile engine behind the key path's presses, its switches, and what the
// drawn keyboard shows.

#include "StudioKeyboardCalls.h"

#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "ScenarioProgram.h"
#include "ScenarioRegistry.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

// Connects the engine to the simulated system and to the drawn keyboard's model. Members are
// initialised in declaration order, so the class must keep engine and selection declared before
// model, which takes both.
StudioKeyboard::StudioKeyboard(sim::SimSystem &sys, KeyProfile &keyProfile)
    : system(sys)
    , engine(
          keyProfile, sys.settings, sys.scheduler, sys.applicationShell, sys.studioWindow, sys.clickSound, sys.haptics)
    , model(keyProfile, engine, selection)
{
    // From here on the system's tactile object forwards to this engine, which is how presses on
    // the key path reach it.
    system.tactile.setForward(&engine);
    // Each change of the pressed key becomes a "pressedKey" trace line, with a null keyId once no
    // key is pressed. The lambda uses this, which is sound because the engine is a member and the
    // connection ends with it.
    QObject::connect(&engine, &KeyboardTactileEngine::pressedKeyIdChanged, [this] {
        const std::optional<QString> &id = engine.pressedKeyId();
        system.trace.record(u"pressedKey"_s, { { u"keyId"_s, id ? QJsonValue(*id) : QJsonValue() } });
    });
}

// The body runs before the members are destroyed, so the system stops forwarding while the engine
// still exists. Without it the system would keep a pointer to a destroyed engine. The system must
// outlive this object.
StudioKeyboard::~StudioKeyboard() { system.tactile.setForward(nullptr); }

namespace {

QJsonObject tactileState(const KeyboardTactileEngine &engine)
{
    const std::optional<QString> &id = engine.pressedKeyId();
    return {
        { u"isSoundEnabled"_s, engine.isSoundEnabled() },
        { u"backlightLevel"_s, engine.backlightLevel() },
        { u"backlightPercentText"_s, engine.backlightPercentText() },
        { u"pressedKeyId"_s, id ? QJsonValue(*id) : QJsonValue() },
    };
}

// Components are written in the order red, green, blue, opacity.
QJsonArray colorJson(const Srgb &c) { return { c.red, c.green, c.blue, c.opacity }; }

// Null stands for no colour at all, which differs from a colour whose opacity is 0.
QJsonValue optionalColor(const std::optional<Srgb> &c) { return c ? QJsonValue(colorJson(*c)) : QJsonValue(); }

QJsonObject gradientJson(const Gradient &g)
{
    return { { u"top"_s, colorJson(g.top) }, { u"bottom"_s, colorJson(g.bottom) } };
}

QJsonValue glowJson(const std::optional<Glow> &g)
{
    if (!g)
        return QJsonValue();
    return QJsonObject { { u"color"_s, colorJson(g->colour) }, { u"radius"_s, g->radius } };
}

QJsonObject rectJson(const QRectF &r)
{
    return { { u"x"_s, r.x() }, { u"y"_s, r.y() }, { u"width"_s, r.width() }, { u"height"_s, r.height() } };
}

QJsonValue itemJson(const LegendItem &item)
{
    // An item without text is written as null, so scenarios can tell an unused legend slot from a
    // styled one.
    if (item.text.isEmpty())
        return QJsonValue();
    // Indexed by the enum's numeric value, so the names must stay in the enum's order: a weight
    // with value 2 is written as "semibold". A new weight needs an entry here, or at() would be
    // called past the end.
    static const QStringList weights { u"regular"_s, u"medium"_s, u"semibold"_s, u"bold"_s, u"heavy"_s, u"black"_s };
    return QJsonObject { { u"text"_s, item.text }, { u"size"_s, item.size },
        { u"weight"_s, weights.at(static_cast<int>(item.weight)) }, { u"rounded"_s, item.rounded },
        { u"color"_s, colorJson(item.color) }, { u"glow"_s, glowJson(item.glow) } };
}

QJsonObject lookJson(const KeyLook &look)
{
    // These three lists are indexed by enum value like the weights above, so each must follow its
    // enum's order and length. A layout with value 3 comes out as "single".
    static const QStringList layouts { u"none"_s, u"twoLine"_s, u"iconAndLabel"_s, u"single"_s, u"chevron"_s,
        u"functionKey"_s, u"capsLock"_s, u"actionColumn"_s, u"touchId"_s };
    static const QStringList alignments { u"center"_s, u"leading"_s, u"trailing"_s, u"topLeading"_s,
        u"bottomLeading"_s };
    static const QStringList dots { u"none"_s, u"ring"_s, u"dot"_s };
    QJsonObject out {
        { u"shadow"_s, colorJson(look.shadow) },
        { u"shadowOffset"_s, look.shadowOffset },
        { u"shadowBlur"_s, look.shadowBlur },
        { u"backlightGlow"_s, optionalColor(look.backlightGlow) },
        { u"cornerRadius"_s, look.cornerRadius },
        { u"basePlateOffset"_s, look.basePlateOffset },
        { u"keyTopOffset"_s, look.keyTopOffset },
        { u"keyTop"_s, gradientJson(look.keyTop) },
        { u"sheen"_s, look.sheen },
        { u"rim"_s, gradientJson(look.rim) },
        { u"rimWidth"_s, look.rimWidth },
        { u"scale"_s, look.scale },
        { u"zIndex"_s, look.zIndex },
        { u"outerGlow"_s, glowJson(look.outerGlow) },
        { u"layout"_s, layouts.at(static_cast<int>(look.layout)) },
        { u"alignment"_s, alignments.at(static_cast<int>(look.alignment)) },
        { u"label"_s, itemJson(look.label) },
        { u"subLabel"_s, itemJson(look.subLabel) },
        { u"symbol"_s, itemJson(look.symbol) },
        { u"tactileNub"_s, optionalColor(look.tactileNub) },
        { u"statusDot"_s, dots.at(static_cast<int>(look.statusDot)) },
        { u"indicatorLight"_s, optionalColor(look.indicatorLight) },
    };
    // Without a status dot these three members are left out rather than set to null. With one,
    // "statusSymbol" is null both when no symbol is set and when its text is empty.
    if (look.statusDot != StatusDotKind::none) {
        out.insert(u"statusDotColor"_s, colorJson(look.statusDotColor));
        out.insert(u"statusDotGlow"_s, glowJson(look.statusDotGlow));
        out.insert(u"statusSymbol"_s, look.statusSymbol ? itemJson(*look.statusSymbol) : QJsonValue());
    }
    return out;
}

// An empty result means "clear the selection" and comes only from an explicit null. Anything
// unusable throws, so the caller never has to tell the two apart.
std::optional<FKey> selectedKeyArgument(const QJsonValue &value)
{
    if (value.isNull())
        return std::nullopt;
    const std::optional<FKey> key = value.isString() ? fromRaw<FKey>(value.toString()) : std::nullopt;
    // The first test must come first, because the second dereferences the key. A valid key name is
    // still refused if the studio keyboard does not draw that key.
    if (!key || !studioKeyIndex(*key))
        throw ScenarioError { u"argument \"selectedKey\" must name a drawn customizable key or be null"_s };
    return key;
}

// What the drawn keyboard shows now: sizes, the selection and hover, the callout and every key (or the ones
// named in "keys") with its rectangle, state, tooltip and look.
QJsonValue keyboardModel(ScenarioContext &ctx, const QJsonObject &args)
{
    // Unknown names are refused before anything changes. The known arguments are then checked and
    // applied one after the other: selection, hover, width. The keyboard keeps these between
    // calls, so an argument left out leaves its state as it was, while null clears the selection
    // or the hover.
    static const QStringList known { u"selectedKey"_s, u"hoveredKeyId"_s, u"offeredWidth"_s, u"keys"_s };
    for (const QString &name : args.keys()) {
        if (!known.contains(name))
            throw ScenarioError { u"unknown argument \"%1\""_s.arg(name) };
    }
    KeyboardModel &model = ctx.program().studioKeyboard.model;
    if (args.contains(u"selectedKey"))
        ctx.program().studioKeyboard.selection.select(selectedKeyArgument(args.value(u"selectedKey")));
    if (args.contains(u"hoveredKeyId")) {
        const QJsonValue hovered = args.value(u"hoveredKeyId");
        const std::optional<int> index = hovered.isString() ? studioKeyIndex(hovered.toString()) : std::nullopt;
        // A value that is neither null nor a drawn key is refused here, so below an empty index
        // can only mean null, which ends the hover.
        if (!hovered.isNull() && !index)
            throw ScenarioError { u"argument \"hoveredKeyId\" must name a drawn key or be null"_s };
        if (index)
            model.hoverEnter(*index);
        else
            model.hoverLeave();
    }
    if (args.contains(u"offeredWidth")) {
        const QJsonValue width = args.value(u"offeredWidth");
        // Written as a negated >= so that NaN, for which each comparison is false, is refused as
        // well. Both 0 and 100000 are accepted.
        if (!width.isDouble() || !(width.toDouble() >= 0.0) || width.toDouble() > 100000.0)
            throw ScenarioError { u"argument \"offeredWidth\" must be a number from 0 to 100000"_s };
        model.offerWidth(width.toDouble());
    }
    QList<int> indexes;
    // The given order is kept and a repeated id is reported twice. An empty array reports no keys,
    // unlike a missing argument, which reports them all in drawing index order.
    if (args.contains(u"keys")) {
        const QJsonValue keys = args.value(u"keys");
        if (!keys.isArray())
            throw ScenarioError { u"argument \"keys\" must be an array of key identifiers"_s };
        for (const QJsonValue &id : keys.toArray()) {
            const std::optional<int> index = studioKeyIndex(id.toString());
            // toString() turns a value that is not a string into an empty one, so the type is
            // tested as well as the lookup.
            if (!id.isString() || !index)
                throw ScenarioError { u"argument \"keys\" names no drawn key: %1"_s.arg(id.toString()) };
            indexes.append(*index);
        }
    } else {
        for (int i = 0; i < kStudioKeyCount; ++i)
            indexes.append(i);
    }

    // Read only after the arguments have been applied, so the rectangles and looks below already
    // reflect the new width, selection and hover.
    const KeyboardGeometry &geometry = model.geometry();
    QJsonArray keys;
    for (const int i : std::as_const(indexes)) {
        const KeyState state = model.state(i);
        const QString tooltip = model.tooltip(i);
        keys.append(QJsonObject {
            { u"id"_s, studioKeys()[static_cast<std::size_t>(i)].id.toString() },
            { u"rect"_s, rectJson(geometry.rect(i)) },
            { u"selected"_s, state.selected },
            { u"customized"_s, state.customized },
            { u"active"_s, state.active },
            { u"pressed"_s, state.pressed },
            { u"hovered"_s, state.hovered },
            { u"tooltip"_s, tooltip.isEmpty() ? QJsonValue() : QJsonValue(tooltip) },
            { u"look"_s, lookJson(model.look(i)) },
        });
    }
    const std::optional<int> calloutKey = model.calloutKey();
    // Selection and hover are read back from the model instead of being echoed from the arguments,
    // so the answer shows what the model made of them. The pressed key comes from the engine,
    // which holds it.
    const std::optional<FKey> selected = model.selectedKey();
    const std::optional<QString> &hovered = model.hoveredKeyId();
    const std::optional<QString> &pressed = ctx.program().studioKeyboard.engine.pressedKeyId();
    const ChassisLook chassis = model.chassisLook();
    return QJsonObject {
        { u"containerWidth"_s, geometry.containerWidth() },
        { u"unitWidth"_s, geometry.unitWidth() },
        { u"keyHeight"_s, geometry.keyHeight() },
        { u"chassis"_s, rectJson(geometry.chassisRect()) },
        { u"well"_s, rectJson(geometry.wellRect()) },
        { u"wellTint"_s, optionalColor(chassis.wellTint) },
        { u"selectedKey"_s, selected ? QJsonValue(rawValue(*selected)) : QJsonValue() },
        { u"hoveredKeyId"_s, hovered ? QJsonValue(*hovered) : QJsonValue() },
        { u"pressedKeyId"_s, pressed ? QJsonValue(*pressed) : QJsonValue() },
        { u"callout"_s,
            calloutKey ? QJsonValue(
                QJsonObject { { u"key"_s, studioKeys()[static_cast<std::size_t>(*calloutKey)].id.toString() },
                    { u"lines"_s, QJsonArray::fromStringList(model.calloutLines()) } })
                       : QJsonValue() },
        { u"keys"_s, keys },
    };
}

// Registers both calls at start-up. Each works on the running program's one StudioKeyboard, so a
// press made through "tactile" is visible to a later "keyboardModel".
const ScenarioRegistry::Registration registration([](ScenarioRegistry &registry) {
    registry.addCall(u"tactile"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        KeyboardTactileEngine &engine = ctx.program().studioKeyboard.engine;
        // With no arguments at all, op stays a null string, each branch below is skipped and the
        // call only reports the state. As soon as there is an argument, "op" is required.
        const QString op = args.isEmpty() ? QString() : ScenarioContext::requireString(args, u"op"_s);
        if (op == u"toggleSound") {
            engine.toggleSound();
        } else if (op == u"cycleBacklight") {
            engine.cycleBacklight();
        } else if (op == u"press") {
            const QJsonValue sound = args.value(u"playSound");
            if (!sound.isUndefined() && !sound.isBool())
                throw ScenarioError { u"argument \"playSound\" must be true or false"_s };
            // An absent "playSound" passes the check above as undefined, and toBool(true) then
            // makes it true, so a press is played with sound unless the scenario says false.
            engine.tapKey(ScenarioContext::requireString(args, u"keyId"_s), sound.toBool(true));
        } else if (op == u"release") {
            engine.releaseKey(ScenarioContext::requireString(args, u"keyId"_s));
        } else if (!op.isNull()) {
            throw ScenarioError { u"argument \"op\" must be toggleSound, cycleBacklight, press or release"_s };
        }
        // Read after the operation, so the answer holds the new state. A "pressedKey" line traced
        // during the call comes before the "result" line, which the runner records after the
        // return.
        return tactileState(engine);
    });
    registry.addCall(u"keyboardModel"_s, keyboardModel);
});

} // namespace

} // namespace tobrin::scenario
