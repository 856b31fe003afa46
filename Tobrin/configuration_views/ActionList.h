#pragma once

#include "Tobrin/model/KeyAction.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>

namespace tobrin {

// The picker's lists, in display order: the five catalogue sections, then the search results that replace them.
enum class PickerSection : std::uint8_t {
    frequentlyUsed,
    recommended,
    windowManagement,
    smartActions,
    otherActions,
    searchResults,
};

// The catalogue sections in display order (the search results are not one of them).
std::span<const PickerSection> catalogueSections();
// Stable name of a section, as object names and dumps use it ("recommended").
QString sectionId(PickerSection section);
// Space between a section's entries while it is expanded.
int entrySpacing(PickerSection section);

// The actions that take options appear as an option card instead of a plain row.
enum class OptionCard : std::uint8_t {
    none,
    screenCapture,
    openApplication,
    openWebURL,
    keyboardShortcut,
    textSnippet,
    clipboardHistory,
    quickAppFlip,
    actionChain,
    floatingScratchpad,
    forceQuit,
};

// How an action is listed: its option card (none for a row) and the badge its row carries ("NEW", "AI").
struct ActionListing {
    KeyAction action;
    OptionCard card = OptionCard::none;
    QStringView badge {};
};

ActionListing listingFor(KeyAction action);

// The fixed entries of a catalogue section, in order; the frequently-used section has none of its own.
QList<KeyAction> fixedEntries(PickerSection section);

// The configurable actions that match the search text, best first: ranked by the catalogue's search score, equal
// scores by title A to Z without regard to case, then in catalogue order. Blank text matches nothing.
QList<KeyAction> rankedSearchResults(QStringView text);

} // namespace tobrin
