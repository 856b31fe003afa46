/*
 * Translates symbol names into code points of the Material Icons font through one constant table.
 * Every lookup goes through find(), a binary search that is correct only while the rows are in the
 * order lessThan() defines; a compile-time check enforces that order, so a misplaced row stops the
 * build instead of making names unfindable. isKnown() and materialCodepoint() differ only in what
 * they make of a miss, and knownNames() walks the table directly. Nothing here changes after
 * compilation, so calls need no set-up and no particular order.
 */
#include "Tobrin/view_kit/Symbols.h"

#include <algorithm>
#include <array>

namespace tobrin::symbols {

namespace {

// Several names may share one glyph, as "app" and "app.fill" both give 0xe5c3, so a code point
// does not lead back to a single name. Only the name has to be unique.
struct SymbolRow {
    // Views a string literal, which lives as long as the program, so the table owns no text and
    // can be built at compile time.
    QStringView name;
    // The glyph of the Material Icons font that stands for it, and that glyph's own name.
    char32_t codepoint;
    QStringView materialName;
};

// Sorted by name, for the binary search.
constexpr SymbolRow kSymbols[] = {
    { u"antenna.radiowaves.left.and.right", 0xe51e, u"sensors" },
    { u"app", 0xe5c3, u"apps" },
    { u"app.fill", 0xe5c3, u"apps" },
    { u"apple.dt.xcode", 0xe86f, u"code" },
    { u"apple.terminal", 0xeb8e, u"terminal" },
    { u"applelogo", 0xe8ba, u"settings_backup_restore" },
    { u"arrow.backward", 0xe5c4, u"arrow_back" },
    { u"arrow.clockwise", 0xe5d5, u"refresh" },
    { u"arrow.counterclockwise", 0xf053, u"restart_alt" },
    { u"arrow.left.arrow.right.circle.fill", 0xe933, u"swap_horizontal_circle" },
    { u"arrow.left.to.line", 0xe5dc, u"first_page" },
    { u"arrow.right.circle.fill", 0xeaaa, u"arrow_circle_right" },
    { u"arrow.right.to.line", 0xe5dd, u"last_page" },
    { u"arrow.triangle.2.circlepath", 0xe863, u"autorenew" },
    { u"arrow.up", 0xe5d8, u"arrow_upward" },
    { u"arrow.up.forward.app.fill", 0xe89e, u"open_in_new" },
    { u"arrow.up.left.and.arrow.down.right", 0xf1ce, u"open_in_full" },
    { u"arrow.up.left.and.arrow.down.right.square.fill", 0xe5d0, u"fullscreen" },
    { u"arrow.uturn.backward", 0xe166, u"undo" },
    { u"arrow.uturn.forward", 0xe15a, u"redo" },
    { u"arrowtriangle.down.fill", 0xe5c5, u"arrow_drop_down" },
    { u"backward.fill", 0xe020, u"fast_rewind" },
    { u"battery.100", 0xe1a4, u"battery_full" },
    { u"battery.100.bolt", 0xe1a3, u"battery_charging_full" },
    { u"battery.25", 0xebe0, u"battery_2_bar" },
    { u"battery.50", 0xebe2, u"battery_4_bar" },
    { u"battery.75", 0xebd4, u"battery_5_bar" },
    { u"bell.slash.fill", 0xe7f6, u"notifications_off" },
    { u"bolt.fill", 0xea0b, u"bolt" },
    { u"bolt.horizontal.fill", 0xec1c, u"electric_bolt" },
    { u"bolt.shield.fill", 0xe32a, u"security" },
    { u"bolt.slash.fill", 0xe3e6, u"flash_off" },
    { u"camera.viewfinder", 0xec08, u"screenshot_monitor" },
    { u"capslock.fill", 0xe318, u"keyboard_capslock" },
    { u"character.cursor.ibeam", 0xe262, u"text_fields" },
    { u"checkmark", 0xe5ca, u"check" },
    { u"checkmark.circle.fill", 0xe86c, u"check_circle" },
    { u"checkmark.shield.fill", 0xe8e8, u"verified_user" },
    { u"checkmark.square", 0xe834, u"check_box" },
    { u"chevron.down", 0xe5cf, u"expand_more" },
    { u"chevron.left", 0xe5cb, u"chevron_left" },
    { u"chevron.right", 0xe5cc, u"chevron_right" },
    { u"chevron.up", 0xe5ce, u"expand_less" },
    { u"circle.grid.cross", 0xe9f4, u"hub" },
    { u"circle.grid.cross.fill", 0xe9f4, u"hub" },
    { u"clock.arrow.circlepath", 0xe889, u"history" },
    { u"command", 0xeae7, u"keyboard_command_key" },
    { u"command.square", 0xeae7, u"keyboard_command_key" },
    { u"command.square.fill", 0xeae7, u"keyboard_command_key" },
    { u"control", 0xeae6, u"keyboard_control_key" },
    { u"cursorarrow.rays", 0xe762, u"ads_click" },
    { u"delete.forward", 0xe14a, u"backspace" },
    { u"delete.left", 0xe14a, u"backspace" },
    { u"display", 0xef5b, u"monitor" },
    { u"doc.on.clipboard", 0xe14f, u"content_paste" },
    { u"doc.on.clipboard.fill", 0xe14f, u"content_paste" },
    { u"doc.on.doc", 0xe14d, u"content_copy" },
    { u"doc.text.magnifyingglass", 0xe880, u"find_in_page" },
    { u"dock.rectangle", 0xe30e, u"dock" },
    { u"exclamationmark.shield.fill", 0xf014, u"gpp_maybe" },
    { u"exclamationmark.triangle.fill", 0xe002, u"warning" },
    { u"eye.slash.fill", 0xe8f5, u"visibility_off" },
    { u"f.cursive", 0xe24a, u"functions" },
    { u"folder", 0xe2c7, u"folder" },
    { u"folder.fill", 0xe2c7, u"folder" },
    { u"forward.fill", 0xe01f, u"fast_forward" },
    { u"function", 0xe24a, u"functions" },
    { u"gearshape", 0xe8b8, u"settings" },
    { u"gearshape.fill", 0xe8b8, u"settings" },
    { u"globe", 0xe894, u"language" },
    { u"hammer", 0xe869, u"build" },
    { u"hammer.fill", 0xe869, u"build" },
    { u"info.circle", 0xe88e, u"info" },
    { u"keyboard", 0xe312, u"keyboard" },
    { u"keyboard.fill", 0xe312, u"keyboard" },
    { u"light.recessed", 0xf02a, u"light" },
    { u"light.recessed.fill", 0xf02a, u"light" },
    { u"link.circle.fill", 0xe157, u"link" },
    { u"lock.fill", 0xe897, u"lock" },
    { u"macwindow", 0xe069, u"web_asset" },
    { u"macwindow.badge.plus", 0xe05c, u"add_to_queue" },
    { u"macwindow.on.rectangle", 0xe3e0, u"filter_none" },
    { u"magnifyingglass", 0xe8b6, u"search" },
    { u"menubar.rectangle", 0xe069, u"web_asset" },
    { u"mic.fill", 0xe029, u"mic" },
    { u"mic.slash.fill", 0xe02b, u"mic_off" },
    { u"minus", 0xe15b, u"remove" },
    { u"minus.rectangle", 0xe931, u"minimize" },
    { u"moon.fill", 0xe51c, u"dark_mode" },
    { u"moon.zzz.fill", 0xef44, u"bedtime" },
    { u"note.text", 0xf1fc, u"sticky_note_2" },
    { u"note.text.badge.plus", 0xe89c, u"note_add" },
    { u"option", 0xeae8, u"keyboard_option_key" },
    { u"paragraphsign", 0xe94b, u"segment" },
    { u"pause.fill", 0xe034, u"pause" },
    { u"pencil", 0xe3c9, u"edit" },
    { u"pin", 0xf10d, u"push_pin" },
    { u"pin.fill", 0xf10d, u"push_pin" },
    { u"play.fill", 0xe037, u"play_arrow" },
    { u"playpause.fill", 0xe1c4, u"play_circle" },
    { u"plus", 0xe145, u"add" },
    { u"plus.circle.fill", 0xe147, u"add_circle" },
    { u"plus.square", 0xe146, u"add_box" },
    { u"power", 0xe8ac, u"power_settings_new" },
    { u"power.circle.fill", 0xe8ac, u"power_settings_new" },
    { u"powersleep", 0xef44, u"bedtime" },
    { u"record.circle", 0xe837, u"radio_button_checked" },
    { u"record.circle.fill", 0xe837, u"radio_button_checked" },
    { u"rectangle.3.group.fill", 0xe8f1, u"view_quilt" },
    { u"rectangle.lefthalf.filled", 0xe949, u"vertical_split" },
    { u"rectangle.righthalf.filled", 0xe949, u"vertical_split" },
    { u"restart", 0xf053, u"restart_alt" },
    { u"return", 0xe31b, u"keyboard_return" },
    { u"safari", 0xe87a, u"explore" },
    { u"safari.fill", 0xe87a, u"explore" },
    { u"scissors", 0xe14e, u"content_cut" },
    { u"slider.horizontal.3", 0xe429, u"tune" },
    { u"sparkle", 0xe65f, u"auto_awesome" },
    { u"sparkles", 0xe65f, u"auto_awesome" },
    { u"speaker.slash.fill", 0xe04f, u"volume_off" },
    { u"speaker.wave.1.fill", 0xe04e, u"volume_mute" },
    { u"speaker.wave.2.fill", 0xe04d, u"volume_down" },
    { u"speaker.wave.3.fill", 0xe050, u"volume_up" },
    { u"square.grid.2x2", 0xe9b0, u"grid_view" },
    { u"star.fill", 0xe838, u"star" },
    { u"sun.max.fill", 0xe1ac, u"brightness_high" },
    { u"sun.min.fill", 0xe1ad, u"brightness_low" },
    { u"terminal", 0xeb8e, u"terminal" },
    { u"terminal.fill", 0xeb8e, u"terminal" },
    { u"trash", 0xe872, u"delete" },
    { u"xmark", 0xe5cd, u"close" },
    { u"xmark.circle", 0xe888, u"highlight_off" },
    { u"xmark.circle.fill", 0xe5c9, u"cancel" },
    { u"xmark.octagon.fill", 0xe99a, u"dangerous" },
    { u"xmark.square", 0xf230, u"disabled_by_default" },
};

// The one ordering that both the compile-time check and the search use; if the two compared
// differently, the check could pass on a table the search cannot handle.
constexpr bool lessThan(QStringView a, QStringView b)
{
    // Compares UTF-16 code units, with no regard to locale or case folding. A name sorts before
    // its own extensions, so "app" precedes "app.fill", and a dot sorts before letters, so
    // "apple.terminal" precedes "applelogo". Digits compare as characters, not as numbers, which
    // puts "battery.100" before "battery.25".
    return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(), b.utf16() + b.size());
}

// Checking neighbours is enough, because the ordering is transitive: if each row is less than the
// next, the whole table is in order.
constexpr bool sortedByName()
{
    // Starts at 1 because each step looks back at row i - 1.
    for (std::size_t i = 1; i < std::size(kSymbols); ++i) {
        // Asks for strictly less, so two equal names fail as well as two swapped ones. A repeat
        // would leave the second row out of reach, since the search stops at the first match.
        if (!lessThan(kSymbols[i - 1].name, kSymbols[i].name))
            return false;
    }
    return true;
}
// A new symbol therefore has to be inserted at its sorted place; appending it at the end compiles
// only if its name sorts after the last row.
static_assert(sortedByName(), "the symbol table must stay sorted by name, without repeats");

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// must not free it. Null means the name has no row.
const SymbolRow *find(QStringView name)
{
    // Finds the first row whose name is not less than the wanted one, which is either the match or
    // the place where the name would be inserted.
    const auto it = std::lower_bound(std::begin(kSymbols), std::end(kSymbols), name,
        [](const SymbolRow &row, QStringView wanted) { return lessThan(row.name, wanted); });
    // A landing place is not yet a match: "app.filled" lands on "apple.dt.xcode" and must give
    // null. The end test has to come first, since a name sorting after every row lands past the
    // table, where there is nothing to read.
    return it != std::end(kSymbols) && it->name == name ? it : nullptr;
}

} // namespace

// Tells a real entry from the fallback, which the code point alone does not reveal.
bool isKnown(QStringView name) { return find(name) != nullptr; }

char32_t materialCodepoint(QStringView name)
{
    // The match is exact, so a different case such as "Trash" finds no row.
    const SymbolRow *row = find(name);
    // An unknown name is not an error here; the caller receives the fallback code point and can
    // pass it on without a check.
    return row ? row->codepoint : kFallbackCodepoint;
}

// Builds a fresh list on each call, so the caller may change it without touching the table.
QStringList knownNames()
{
    QStringList names;
    // Keeps the table's order, so the names come out sorted and without repeats.
    for (const SymbolRow &row : kSymbols)
        names.append(row.name.toString());
    return names;
}

} // namespace tobrin::symbols
