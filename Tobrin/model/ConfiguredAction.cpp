/*
 * Turns a key's configured action into the texts shown for it, and ties the option enums to their
 * raw strings through one constant table per enum. Those tables serve the lookup from text, the
 * list of cases and the text of a case. Construction from fields lines up the single shortcut with
 * the shortcut list. allShortcuts then picks out the shortcuts that have a key, and
 * isEffectivelyCustom, displayTitle and summaryLines work from its result instead of reading the
 * two fields themselves.
 */
#include "Tobrin/model/ConfiguredAction.h"

#include "Tobrin/model/DisplayText.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// Pairs a case with the text that fromRaw looks for and rawValue gives back, so both directions
// read the same row.
template <class T> struct OptionText {
    T value;
    QStringView raw;
};

constexpr OptionText<ScreenCaptureMode> kCaptureModes[] = {
    { ScreenCaptureMode::screen, u"Screen" },
    { ScreenCaptureMode::window, u"Window" },
    { ScreenCaptureMode::region, u"Region" },
};

constexpr OptionText<ScreenCaptureDestination> kCaptureDestinations[] = {
    { ScreenCaptureDestination::clipboard, u"Clipboard" },
    { ScreenCaptureDestination::file, u"File" },
};

// These texts read like labels but are also what fromRaw looks for, so after a rewording the old
// text no longer finds its case. displayTitle and summaryLines word the two modes themselves and
// do not follow a change here.
constexpr OptionText<ForceQuitMode> kForceQuitModes[] = {
    { ForceQuitMode::activeApp, u"Frontmost app" },
    { ForceQuitMode::systemDialog, u"Force Quit dialog (⌥⌘⎋)" },
};

// Only the raw text takes part in the lookup; the other four go out through title, subtitle,
// shortLabel and icon and can be reworded without affecting it.
struct PlaybackTexts {
    MultiKeyPlaybackMode value;
    QStringView raw;
    QStringView title;
    QStringView subtitle;
    QStringView shortLabel;
    QStringView icon;
};

constexpr PlaybackTexts kPlaybackModes[] = {
    { MultiKeyPlaybackMode::simultaneous, u"simultaneous", u"All at once", u"Fires all keys together at the same time",
        u"Simultaneous", u"bolt.horizontal.fill" },
    { MultiKeyPlaybackMode::sequential, u"sequential", u"In sequence", u"Fires each key one after another in order",
        u"Sequence", u"arrow.right.circle.fill" },
};

// entryOf uses the enum's value as the row index, so a row out of place would give one case the
// texts of another. These checks turn that into a build error.
static_assert(rowsInDeclarationOrder(kCaptureModes, &OptionText<ScreenCaptureMode>::value));
static_assert(rowsInDeclarationOrder(kCaptureDestinations, &OptionText<ScreenCaptureDestination>::value));
static_assert(rowsInDeclarationOrder(kForceQuitModes, &OptionText<ForceQuitMode>::value));
static_assert(rowsInDeclarationOrder(kPlaybackModes, &PlaybackTexts::value));

// Derived from the tables, so a new row joins allCases without a second list to keep. The arrays
// have static storage, which the spans returned by allCases depend on.
constexpr auto kAllCaptureModes = casesOf(kCaptureModes, &OptionText<ScreenCaptureMode>::value);
constexpr auto kAllCaptureDestinations = casesOf(kCaptureDestinations, &OptionText<ScreenCaptureDestination>::value);
constexpr auto kAllForceQuitModes = casesOf(kForceQuitModes, &OptionText<ForceQuitMode>::value);
constexpr auto kAllPlaybackModes = casesOf(kPlaybackModes, &PlaybackTexts::value);

template <class T, std::size_t N> std::optional<T> optionWithRawValue(const OptionText<T> (&rows)[N], QStringView text)
{
    return caseWithRawValue(rows, &OptionText<T>::value, &OptionText<T>::raw, text);
}

// Tables are in declaration order, so a case's entry sits at its own index.
template <class Entry, std::size_t N, class T> const Entry &entryOf(const Entry (&table)[N], T value)
{
    // The index is not checked, so the value must be a declared case that has a row.
    return table[static_cast<std::size_t>(value)];
}

// The optional is tested first, so it is never dereferenced while absent. Text made of spaces
// alone counts as present.
bool isPresentAndNotEmpty(const auto &text) { return text && !text->isEmpty(); }

QString captureDestinationWord(ScreenCaptureDestination destination)
{
    // The words are written out here, so a new raw text in the table would not change them. Any
    // destination other than file reads as Clipboard.
    return destination == ScreenCaptureDestination::file ? u"File"_s : u"Clipboard"_s;
}

QString playbackWord(MultiKeyPlaybackMode mode)
{
    return mode == MultiKeyPlaybackMode::sequential ? u"Sequence"_s : u"Simultaneous"_s;
}

// Two shortcuts displayed as A and B give "A + B"; a single one gets no separator, and an empty
// list gives an empty string.
QString joinedShortcuts(const QList<CustomShortcut> &shortcuts)
{
    QStringList parts;
    parts.reserve(shortcuts.size());
    for (const CustomShortcut &shortcut : shortcuts)
        parts.append(shortcut.displayString());
    return parts.join(u" + "_s);
}

// The host of a web address as written on a keycap: the scheme markers removed wherever they stand, then the
// text up to the first slash.
QString hostPart(QString url)
{
    // The scheme has to go before the cut below: otherwise the first slash would be the scheme's
    // own, and only "https:" would be left.
    url.remove(u"https://"_s, Qt::CaseInsensitive);
    url.remove(u"http://"_s, Qt::CaseInsensitive);
    // "host:8080/a/b" gives "host:8080", port included. Text without a slash comes back whole, and
    // text that starts with one gives an empty string.
    return url.section(u'/', 0, 0);
}

} // namespace

template <> std::optional<ScreenCaptureMode> fromRaw<ScreenCaptureMode>(QStringView text)
{
    return optionWithRawValue(kCaptureModes, text);
}
template <> std::span<const ScreenCaptureMode> allCases<ScreenCaptureMode>() { return kAllCaptureModes; }
template <> std::optional<ScreenCaptureDestination> fromRaw<ScreenCaptureDestination>(QStringView text)
{
    return optionWithRawValue(kCaptureDestinations, text);
}
template <> std::span<const ScreenCaptureDestination> allCases<ScreenCaptureDestination>()
{
    return kAllCaptureDestinations;
}
template <> std::optional<ForceQuitMode> fromRaw<ForceQuitMode>(QStringView text)
{
    return optionWithRawValue(kForceQuitModes, text);
}
template <> std::span<const ForceQuitMode> allCases<ForceQuitMode>() { return kAllForceQuitModes; }
template <> std::optional<MultiKeyPlaybackMode> fromRaw<MultiKeyPlaybackMode>(QStringView text)
{
    // The playback rows are not OptionText, so the general lookup is called directly and told
    // which two members to use.
    return caseWithRawValue(kPlaybackModes, &PlaybackTexts::value, &PlaybackTexts::raw, text);
}
template <> std::span<const MultiKeyPlaybackMode> allCases<MultiKeyPlaybackMode>() { return kAllPlaybackModes; }

QString rawValue(ScreenCaptureMode mode) { return staticString(entryOf(kCaptureModes, mode).raw); }
QString rawValue(ScreenCaptureDestination destination)
{
    return staticString(entryOf(kCaptureDestinations, destination).raw);
}
QString rawValue(ForceQuitMode mode) { return staticString(entryOf(kForceQuitModes, mode).raw); }
QString rawValue(MultiKeyPlaybackMode mode) { return staticString(entryOf(kPlaybackModes, mode).raw); }

QString title(MultiKeyPlaybackMode mode) { return staticString(entryOf(kPlaybackModes, mode).title); }
QString subtitle(MultiKeyPlaybackMode mode) { return staticString(entryOf(kPlaybackModes, mode).subtitle); }
QString shortLabel(MultiKeyPlaybackMode mode) { return staticString(entryOf(kPlaybackModes, mode).shortLabel); }
QString icon(MultiKeyPlaybackMode mode) { return staticString(entryOf(kPlaybackModes, mode).icon); }

ConfiguredAction::ConfiguredAction(KeyAction chosen)
    : ConfiguredActionFields { .action = chosen }
{
}

ConfiguredAction::ConfiguredAction(ConfiguredActionFields fields)
    : ConfiguredActionFields(std::move(fields))
{
    // A list without a single shortcut makes its first entry the single one, and a single shortcut
    // without a list becomes a list of one. When both are given they stay as they are, even if the
    // single one is not in the list; when neither is, both stay empty.
    if (!customShortcuts.isEmpty()) {
        if (!customShortcut)
            customShortcut = customShortcuts.first();
    } else if (customShortcut) {
        customShortcuts = { *customShortcut };
    }
}

QList<CustomShortcut> ConfiguredAction::allShortcuts() const
{
    // A shortcut without a key plays nothing, wherever it comes from (the list, the single one or a file).
    if (!customShortcuts.isEmpty()) {
        // A list with entries decides alone: if none of them has a key the result is empty, and
        // the single shortcut is not tried instead. Of three entries whose second has no key, the
        // first and third come back in that order.
        QList<CustomShortcut> playable;
        for (const CustomShortcut &shortcut : customShortcuts) {
            if (shortcut.hasKey())
                playable.append(shortcut);
        }
        return playable;
    }
    if (customShortcut && customShortcut->hasKey())
        return { *customShortcut };
    return {};
}

bool ConfiguredAction::isEffectivelyCustom(FKey key) const
{
    // Stored details count even when the chosen action does not use them: a key on its default
    // action with a leftover snippet text is custom. Shortcuts without a key do not count, because
    // allShortcuts drops them.
    return action != defaultAction(key) || !allShortcuts().isEmpty() || isPresentAndNotEmpty(textSnippet)
        || isPresentAndNotEmpty(customURL) || isPresentAndNotEmpty(customAppName)
        || isPresentAndNotEmpty(customAppBundleId) || isPresentAndNotEmpty(customAppPath) || !chainSteps.isEmpty()
        || isPresentAndNotEmpty(quickFlipCompanionBundleId);
}

QString ConfiguredAction::displayTitle() const
{
    switch (action) {
    case KeyAction::screenCapture:
        // The mode is shown by its raw text, so a change in kCaptureModes also changes this title.
        // Region and file give "Screen capture (Region → File)".
        return u"Screen capture ("_s + rawValue(screenCaptureMode) + u" → "_s
            + captureDestinationWord(screenCaptureDestination) + u')';
    case KeyAction::keyboardShortcut: {
        const QList<CustomShortcut> shortcuts = allShortcuts();
        if (shortcuts.isEmpty())
            return u"Keyboard shortcut"_s;
        if (shortcuts.size() == 1)
            return u"Shortcut ("_s + shortcuts.first().displayString() + u')';
        // The number is that of the shortcuts with a key, not of the list's entries: three
        // entries, one of them without a key, in sequential mode give "Shortcut [2 keys
        // (Sequence): A + B]".
        return u"Shortcut ["_s + QString::number(shortcuts.size()) + u" keys ("_s + playbackWord(multiKeyMode)
            + u"): "_s + joinedShortcuts(shortcuts) + u']';
    }
    case KeyAction::openApplication:
        return isPresentAndNotEmpty(customAppName) ? u"Open Application ("_s + *customAppName + u')'
                                                   : u"Open Application"_s;
    case KeyAction::openWebURL:
        return isPresentAndNotEmpty(customURL) ? u"Open URL ("_s + *customURL + u')' : u"Open Website URL"_s;
    case KeyAction::textSnippet:
        return isPresentAndNotEmpty(textSnippet)
            ? u"Text Snippet (\""_s + cutForDisplay(*textSnippet, 14, 12) + u"\")"_s
            : u"Insert Text Snippet"_s;
    case KeyAction::clipboardHistory:
        return u"Clipboard History"_s;
    case KeyAction::quickAppFlip:
        // An empty name counts as none here, while summaryLines shows it as it is.
        return isPresentAndNotEmpty(quickFlipCompanionAppName) ? u"Quick-Flip ("_s + *quickFlipCompanionAppName + u')'
                                                               : u"Quick-Flip Apps"_s;
    case KeyAction::actionChain:
        // The count is shown for an empty chain too, as "Action Chain (0 Steps)".
        return u"Action Chain ("_s + QString::number(chainSteps.size()) + u" Steps)"_s;
    case KeyAction::floatingScratchpad:
        return u"Quick Scratchpad"_s;
    case KeyAction::forceQuit:
        return forceQuitMode == ForceQuitMode::systemDialog ? u"Force Quit (System Dialog ⌥⌘⎋)"_s
                                                            : u"Force Quit (Frontmost App)"_s;
    default:
        // Actions without a case of their own use their general title. Because of this label the
        // compiler does not point out an action that is added later and needs its own wording.
        return title(action);
    }
}

// The number of lines varies with the action: four for a screen capture, one for an action that
// falls to the default, two for the others. A caller must not count on a fixed number.
QStringList ConfiguredAction::summaryLines() const
{
    switch (action) {
    case KeyAction::screenCapture:
        // The third and fourth lines read on as one phrase: window and clipboard give "Window to",
        // then "Clipboard".
        return { u"Screen capture"_s, u"Capture"_s, rawValue(screenCaptureMode) + u" to"_s,
            captureDestinationWord(screenCaptureDestination) };
    case KeyAction::toggleMicMute:
        return { u"Microphone"_s, u"Mute Toggle"_s };
    case KeyAction::showActionsRing:
        return { u"Actions Ring"_s, u"Quick Menu"_s };
    case KeyAction::keyboardShortcut: {
        const QList<CustomShortcut> shortcuts = allShortcuts();
        if (shortcuts.isEmpty())
            return { u"Shortcut"_s, u"Press to record"_s };
        if (shortcuts.size() == 1)
            return { u"Shortcut"_s, shortcuts.first().displayString() };
        // The shortcuts are joined before the cut, so the separators are part of the text that is
        // shortened. The first line reads "3 Keys (Simultaneous)" for three playable shortcuts.
        return { QString::number(shortcuts.size()) + u" Keys ("_s + playbackWord(multiKeyMode) + u')',
            cutForDisplay(joinedShortcuts(shortcuts), 16, 14) };
    }
    case KeyAction::openApplication:
        return { u"Open App"_s, isPresentAndNotEmpty(customAppName) ? *customAppName : u"Select App"_s };
    case KeyAction::openWebURL:
        // Only the host is shown here, while displayTitle gives the address in full.
        return { u"Open Website"_s, isPresentAndNotEmpty(customURL) ? hostPart(*customURL) : u"Enter URL"_s };
    case KeyAction::aiAssistant:
        return { u"AI Assistant"_s, u"Prompt Selection"_s };
    case KeyAction::textSnippet:
        return { u"Insert Text"_s,
            isPresentAndNotEmpty(textSnippet) ? u'"' + cutForDisplay(*textSnippet, 12, 10) + u'"' : u"Custom text"_s };
    case KeyAction::clipboardHistory:
        return { u"Clipboard"_s, u"History HUD"_s };
    case KeyAction::quickAppFlip:
        // A present but empty name still replaces the placeholder.
        return { u"Quick-Flip"_s, quickFlipCompanionAppName.value_or(u"Recent Apps"_s) };
    case KeyAction::actionChain:
        return { u"Action Chain"_s, QString::number(chainSteps.size()) + u" Steps"_s };
    case KeyAction::floatingScratchpad:
        return { u"Scratchpad"_s, u"Floating HUD"_s };
    case KeyAction::snapWindowLeft:
        return { u"Snap Window"_s, u"Left Half"_s };
    case KeyAction::snapWindowRight:
        return { u"Snap Window"_s, u"Right Half"_s };
    case KeyAction::snapWindowMaximize:
        return { u"Snap Window"_s, u"Maximize (Not Full Screen)"_s };
    case KeyAction::forceQuit:
        return { u"Force Quit"_s,
            forceQuitMode == ForceQuitMode::systemDialog ? u"System Dialog (⌥⌘⎋)"_s : u"Frontmost App"_s };
    case KeyAction::restart:
        return { u"Restart Mac"_s, u"Reboot System"_s };
    case KeyAction::shutDown:
        return { u"Shut Down"_s, u"Power Off Mac"_s };
    case KeyAction::sleepDevice:
        return { u"Sleep Mac"_s, u"System Standby"_s };
    case KeyAction::sleepDisplay:
        return { u"Sleep Display"_s, u"Screen Off"_s };
    case KeyAction::toggleFullscreen:
        return { u"Full Screen"_s, u"Toggle Space"_s };
    default:
        return { title(action) };
    }
}

} // namespace tobrin
