/*
 * Computes a key's KeyLook from its kind, state, bound action, backlight level and size, and
 * paints nothing itself. resolve() replaces a level that is not finite by 0, starts from a default
 * look and hands it to the resolver for the key's kind. That resolver fills in shadow and body
 * through shared setters and then writes what is particular to the kind, so later assignments win
 * and the order of calls matters. The customizable kinds share their state colours and status dot.
 * Legend sizes are a share of the key height with a floor, and white legends brighten with the
 * backlight.
 */
#include "Tobrin/studio_keyboard/KeyStyleResolver.h"

#include "Tobrin/view_kit/Palette.h"

#include <cmath>

namespace tobrin {

namespace {

// Wraps the characters without copying them, so they must outlive every look that holds the
// string, including one kept for comparison with a later look.
QString staticText(QStringView text) { return QString::fromRawData(text.data(), text.size()); }

// A press pulls the shadow in and lightens it, and halves the backlight glow: at level 0.5 the
// glow's opacity is 0.08 at rest and 0.04 when pressed. At a level of 0.05 or less backlightGlow
// stays empty.
void setAtmosphere(KeyLook &look, bool depressed, double level)
{
    look.shadow = palette::black.withOpacity(depressed ? 0.35 : 0.7);
    look.shadowOffset = depressed ? 0.8 : 2.2;
    look.shadowBlur = depressed ? 1.0 : 2.5;
    if (level > 0.05)
        look.backlightGlow = palette::white.withOpacity((depressed ? 0.08 : 0.16) * level);
}

// Base plate and key top travel of every key but the arrows.
void setBody(KeyLook &look, bool pressed, double radius)
{
    look.cornerRadius = radius;
    look.basePlate = palette::keyboard::basePlate;
    // At rest the plate sits 1.8 below the key top. A press lowers the top by 1.6 and brings the
    // plate up to 0.4, which leaves the top 1.2 lower than the plate.
    look.basePlateOffset = pressed ? 0.4 : 1.8;
    look.keyTopOffset = pressed ? 1.6 : 0.0;
}

// The standard legend of a typing key (also a special key's while it is not customized).
void setStandardLegend(KeyLook &look, const StudioKey &key, double height, double level)
{
    // Keeps the label readable with the backlight off: the opacity is 0.62 at level 0, 0.81 at 0.5
    // and 1.0 at full level.
    const double legend = 0.62 + 0.38 * level;
    const bool hasLabel = !key.label.isEmpty();
    // A factor of 0 means the key has no size of its own, and the icon and single layouts use
    // their defaults; the two-line layout ignores this value. A factor of 0.25 at height 36 gives
    // 9, or the floor if that is larger.
    const double ownSize = key.labelSizeFactor > 0.0 ? std::max(key.labelSizeFactor * height, key.labelSizeFloor) : 0.0;
    look.alignment = key.alignment;
    // A sub-label wins over an icon, so a key with both shows no icon. Without a label no branch
    // runs and the layout stays none, even if the key has an icon.
    if (hasLabel && !key.subLabel.isEmpty()) {
        look.layout = LegendLayout::twoLine;
        look.alignment = LegendAlignment::center;
        look.subLabel = { .text = staticText(key.subLabel),
            .size = std::max(0.22 * height, 8.0),
            .weight = FontWeight::regular,
            .color = palette::white.withOpacity(0.45 + 0.30 * level) };
        look.label = { .text = staticText(key.label),
            .size = std::max(0.28 * height, 9.0),
            .rounded = true,
            .color = palette::white.withOpacity(legend) };
    } else if (hasLabel && !key.icon.isEmpty()) {
        look.layout = LegendLayout::iconAndLabel;
        look.legendPadding = 6.0;
        look.symbol = { .text = staticText(key.icon),
            .size = std::max(0.26 * height, 8.5),
            .color = palette::white.withOpacity(legend) };
        look.label = { .text = staticText(key.label),
            .size = ownSize > 0.0 ? ownSize : std::max(0.20 * height, 7.5),
            .rounded = true,
            .color = palette::white.withOpacity(legend) };
    } else if (hasLabel) {
        look.layout = LegendLayout::single;
        look.legendPadding = key.alignment == LegendAlignment::center ? 0.0 : 6.0;
        look.label = { .text = staticText(key.label),
            .size = ownSize > 0.0 ? ownSize : std::max(0.32 * height, 9.5),
            .rounded = true,
            .color = palette::white.withOpacity(legend) };
        // Only the single layout carries a nub; a key drawn with a sub-label or an icon gets none,
        // even with hasTactileNub set.
        if (key.hasTactileNub)
            look.tactileNub = palette::white.withOpacity(0.40 + 0.25 * level);
    }
}

void resolveTypingKey(KeyLook &look, const StudioKey &key, const KeyState &state, double level, QSizeF size)
{
    const bool isArrow = key.kind == StudioKeyKind::arrow;
    setAtmosphere(look, state.pressed, level);
    setBody(look, state.pressed, isArrow ? 4.5 : key.kind == StudioKeyKind::space ? 6.0 : 5.5);
    if (isArrow) {
        // Replaces the travel that setBody() has just written, so it must come after that call; an
        // arrow is less than half a key high and moves less.
        look.basePlateOffset = state.pressed ? 0.3 : 1.5;
        look.keyTopOffset = state.pressed ? 1.4 : 0.0;
    }
    // Hover wins over the pressed colours on typing keys.
    look.keyTop = state.hovered ? palette::keyboard::keyTopHovered
        : state.pressed         ? palette::keyboard::keyTopPressed
                                : palette::keyboard::keyTopNormal;
    look.sheen = !isArrow;
    look.rim = { palette::white.withOpacity(state.pressed ? 0.07 : 0.2), palette::white.withOpacity(0.02) };
    look.rimWidth = isArrow ? 0.7 : 0.75;
    // The space bar matches neither branch, so it keeps the default layout and gets no legend.
    if (isArrow) {
        look.layout = LegendLayout::chevron;
        // The floor decides here at the sizes KeyboardGeometry gives: its tallest arrow is (39 -
        // 4.5) / 2 = 17.25 high, and 0.44 of that is 7.59, below 8.
        look.symbol = { .text = staticText(key.icon),
            .size = std::max(0.44 * size.height(), 8.0),
            .weight = FontWeight::semibold,
            .color = palette::white.withOpacity(0.68 + 0.32 * level) };
    } else if (key.kind == StudioKeyKind::standard) {
        setStandardLegend(look, key, size.height(), level);
    }
}

// Hover wins over press, as on the typing keys, and selection and customization are not read. Both
// rim stops get the same colour, so the outline is even instead of fading out.
void resolveTouchId(KeyLook &look, const KeyState &state, double level)
{
    setAtmosphere(look, state.pressed, level);
    setBody(look, state.pressed, 6.0);
    look.keyTop = state.hovered ? palette::keyboard::touchIdHovered
        : state.pressed         ? palette::keyboard::touchIdPressed
                                : palette::keyboard::touchIdNormal;
    const Srgb rim = palette::white.withOpacity(state.pressed ? 0.06 : 0.18);
    look.rim = { rim, rim };
    look.rimWidth = 0.75;
    look.layout = LegendLayout::touchId;
}

// The state colours shared by the F-keys, Caps Lock and the special keys.
void setCustomizableBody(KeyLook &look, const KeyState &state, Srgb accent)
{
    // Pressed wins over hovered here, unlike on the typing keys, and both count only while the key
    // is neither selected nor customized. Pressing a customized key therefore keeps its face
    // colours and shows through travel and shadow instead.
    look.keyTop = state.selected ? Gradient { palette::mintTeal, palette::mintTeal.withOpacity(0.85) }
        : state.customized ? (state.active ? palette::keyboard::customizedActive : palette::keyboard::customizedPaused)
        : state.pressed    ? palette::keyboard::keyTopPressed
        : state.hovered    ? palette::keyboard::customizableHovered
                           : palette::keyboard::customizableIdle;
    Srgb rim;
    // There is no case for a press: a pressed key that is neither selected nor customized keeps
    // its hover or idle rim. The accent is read only for a customized key that is not selected, so
    // its value does not matter otherwise.
    if (state.selected) {
        rim = palette::white.withOpacity(0.7);
        look.rimWidth = 1.8;
        look.outerGlow = Glow { palette::mintTeal.withOpacity(0.65), 10.0 };
    } else if (state.customized) {
        rim = accent.faded(0.95);
        look.rimWidth = 1.4;
        look.outerGlow = Glow { accent.faded(0.35), 6.0 };
    } else if (state.hovered) {
        rim = palette::mintTeal.withOpacity(0.75);
        look.rimWidth = 1.2;
        look.outerGlow = Glow { palette::mintTeal.withOpacity(0.4), 6.0 };
    } else {
        rim = palette::mintTeal.withOpacity(0.35);
        look.rimWidth = 0.9;
        look.outerGlow = Glow { palette::mintTeal.withOpacity(0.12), 2.5 };
    }
    look.rim = { rim, palette::white.withOpacity(0.02) };
    // Ranks the selected key above its neighbours, which its glow and wide rim reach towards. The
    // other customizable keys still rank above the typing keys, which keep the default of 0.
    look.zIndex = state.selected ? 100 : 1;
}

// Also sets statusDotSize, which Caps Lock and the special keys read to place the dot, so they
// must call this first. The ring ignores size and glowRadius: it is 4.5 wide and has no glow. A
// selected key returns early and keeps the defaults, no dot and size 0.
void setStatusDot(KeyLook &look, const KeyState &state, Srgb accent, double size, double glowRadius)
{
    if (state.selected)
        return;
    if (state.customized) {
        look.statusDot = StatusDotKind::dot;
        look.statusDotColor = accent;
        look.statusDotGlow = Glow { accent.faded(0.95), glowRadius };
        look.statusDotSize = size;
    } else {
        look.statusDot = StatusDotKind::ring;
        look.statusDotColor = palette::mintTeal.withOpacity(state.hovered ? 0.85 : 0.45);
        look.statusDotSize = 4.5;
    }
}

void resolveFunctionKey(
    KeyLook &look, const StudioKey &key, const KeyState &state, const BoundAction &binding, double level, QSizeF size)
{
    const Srgb accent = KeyStyleResolver::accent(state.active);
    const double height = size.height();
    setAtmosphere(look, state.pressed, level);
    setBody(look, state.pressed, 6.0);
    setCustomizableBody(look, state, accent);
    // The first match wins, so a press shrinks even a selected key to 0.98 instead of leaving it
    // at 1.03.
    look.scale = state.pressed ? 0.98 : state.selected ? 1.03 : state.hovered ? 1.02 : 1.0;

    look.layout = LegendLayout::functionKey;
    // The binding is read only for a customized key; otherwise the icon is looked up through
    // key.fkey, which must be set for this kind.
    look.symbol = { .text = state.customized ? binding.icon : defaultIcon(*key.fkey),
        .size = std::max(height * 0.28, 9.0),
        .weight = FontWeight::bold };
    look.label = {
        .text = staticText(key.label), .size = std::max(height * 0.21, 7.5), .weight = FontWeight::bold, .rounded = true
    };
    const Glow faintGlow { palette::white.withOpacity(0.3 * level), 1.0 };
    // Selection is tested first because accent colours would be lost on the mint face. The legend
    // turns black there, and the symbol with its glow still tells a customized key from one that
    // is not.
    if (state.selected) {
        look.symbol.color = palette::black;
        look.symbol.glow = state.customized ? Glow { accent.faded(0.6), 3.0 } : faintGlow;
        look.label.color = palette::black.withOpacity(0.85);
    } else if (state.customized) {
        look.symbol.color = accent;
        look.symbol.glow = Glow { accent.faded(0.6), 3.0 };
        look.label.color = accent.faded(0.9);
    } else {
        look.symbol.color = palette::white.withOpacity(0.68 + 0.32 * level);
        look.symbol.glow = faintGlow;
        look.label.color = palette::white.withOpacity(0.5 + 0.35 * level);
    }
    setStatusDot(look, state, accent, 4.5, 3.5);
    // Placed by shares of the key's size, so it does not depend on statusDotSize: on a key of 50
    // by 30 the centre is (40, 6.6).
    look.statusDotCentre = QPointF(size.width() * 0.8, height * 0.22);
}

void resolveCapsLock(
    KeyLook &look, const StudioKey &key, const KeyState &state, const BoundAction &binding, double level, QSizeF size)
{
    const Srgb accent = KeyStyleResolver::accent(state.active);
    const double height = size.height();
    setAtmosphere(look, state.pressed, level);
    setBody(look, state.pressed, 6.0);
    setCustomizableBody(look, state, accent);
    // Set in every state, so an uncustomized key still has a light, in dim white, rather than
    // none.
    look.indicatorLight = state.customized ? accent.faded(0.35) : palette::white.withOpacity(0.12);

    look.layout = LegendLayout::capsLock;
    look.alignment = LegendAlignment::bottomLeading;
    look.label = { .text = state.customized ? binding.title : staticText(key.label),
        .size = std::max(0.2 * height, 7.0),
        .weight = state.customized ? FontWeight::bold : FontWeight::medium,
        .rounded = true,
        .color = state.selected ? palette::black
            : state.customized  ? accent
                                : palette::white.withOpacity(0.55 + 0.35 * level) };

    setStatusDot(look, state, accent, 4.0, 3.0);
    // Has the same condition as the filled dot, so symbol and dot appear together and both go
    // while the key is selected.
    if (state.customized && !state.selected)
        look.statusSymbol
            = LegendItem { .text = binding.icon, .size = 8.5, .weight = FontWeight::bold, .color = accent };
    // Subtracting half the size keeps the dot's edges 6.5 from the right and 5.5 from the top
    // whatever its size: the 4.0 dot is centred at width - 8.5, the 4.5 ring at width - 8.75.
    look.statusDotCentre = QPointF(size.width() - 6.5 - look.statusDotSize / 2.0, 5.5 + look.statusDotSize / 2.0);
}

void resolveSpecialKey(
    KeyLook &look, const StudioKey &key, const KeyState &state, const BoundAction &binding, double level, QSizeF size)
{
    const Srgb accent = KeyStyleResolver::accent(state.active);
    const double height = size.height();
    setAtmosphere(look, state.pressed, level);
    setBody(look, state.pressed, 5.5);
    setCustomizableBody(look, state, accent);
    // A customized key drops its own legend for the action's. Its alignment stays at the default
    // centre, because only setStandardLegend() copies the key's own.
    if (state.customized) {
        const Srgb color = state.selected ? palette::black : accent;
        look.layout = LegendLayout::actionColumn;
        look.legendPadding = 4.0;
        look.symbol = {
            .text = binding.icon, .size = std::max(0.28 * height, 8.5), .weight = FontWeight::bold, .color = color
        };
        look.label = { .text = binding.title,
            .size = std::max(0.18 * height, 6.5),
            .weight = FontWeight::bold,
            .rounded = true,
            .color = color };
    } else {
        setStandardLegend(look, key, height, level); // stays white on the mint face of a selected key
    }
    setStatusDot(look, state, accent, 4.5, 3.0);
    // Relies on the size from setStatusDot(): at 4.5 the centre lies 7.25 from the right edge and
    // 6.75 from the top.
    look.statusDotCentre = QPointF(size.width() - 5.0 - look.statusDotSize / 2.0, 4.5 + look.statusDotSize / 2.0);
}

} // namespace

Srgb KeyStyleResolver::accent(bool active)
{
    return active ? palette::mintTeal : palette::systemOrange.withOpacity(palette::keyboard::pausedAccentOpacity);
}

KeyLook KeyStyleResolver::resolve(
    const StudioKey &key, const KeyState &state, const BoundAction &binding, double backlight, QSizeF size)
{
    // A level typed into the settings by hand may be no number; the picture then shows the backlight off.
    const double level = std::isfinite(backlight) ? backlight : 0.0;
    // Starting from the defaults on each call gives fields that a branch leaves alone the same
    // value every time, which comparing two looks depends on.
    KeyLook look;
    // With no default label the compiler can warn about a new kind; until it has a case here, such
    // a key would get the bare default look.
    switch (key.kind) {
    case StudioKeyKind::standard:
    case StudioKeyKind::space:
    case StudioKeyKind::arrow:
        resolveTypingKey(look, key, state, level, size);
        break;
    case StudioKeyKind::touchId:
        resolveTouchId(look, state, level);
        break;
    case StudioKeyKind::functionKey:
        resolveFunctionKey(look, key, state, binding, level, size);
        break;
    case StudioKeyKind::capsLock:
        resolveCapsLock(look, key, state, binding, level, size);
        break;
    case StudioKeyKind::special:
        resolveSpecialKey(look, key, state, binding, level, size);
        break;
    }
    return look;
}

} // namespace tobrin
