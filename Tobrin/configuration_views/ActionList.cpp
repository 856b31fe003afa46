/*
 * Holds the fixed tables behind the action picker and ranks its search results. Section names and
 * spacing come from a table indexed by the section's enum value, option cards and badges from a
 * table searched by action. fixedEntries() gives a section's built-in actions, and
 * rankedSearchResults() scores the configurable actions against the typed text. Nothing here
 * changes after it is set up, so the functions can be called in any order.
 */
#include "Tobrin/configuration_views/ActionList.h"

#include "Tobrin/model/ActionSearch.h"

#include <QCollator>

#include <algorithm>
#include <array>
#include <vector>

namespace tobrin {

namespace {

struct SectionInfo {
    PickerSection section;
    QStringView id;
    int spacing;
};

constexpr SectionInfo kSections[] = {
    { PickerSection::frequentlyUsed, u"frequentlyUsed", 4 },
    { PickerSection::recommended, u"recommended", 4 },
    { PickerSection::windowManagement, u"windowManagement", 2 },
    { PickerSection::smartActions, u"smartActions", 2 },
    { PickerSection::otherActions, u"otherActions", 2 },
    { PickerSection::searchResults, u"searchResults", 4 },
};
// info() uses the enum value as the row index, so the rows must follow the enum. With two rows
// swapped, recommended (value 1) would get another section's id and spacing.
static_assert(rowsInDeclarationOrder(kSections, &SectionInfo::section));

constexpr std::array kCatalogueSections { PickerSection::frequentlyUsed, PickerSection::recommended,
    PickerSection::windowManagement, PickerSection::smartActions, PickerSection::otherActions };

// Only actions with a card or a badge need a row. Several actions may share a card, as the three
// screen capture ones do.
constexpr ActionListing kListings[] = {
    { KeyAction::screenCapture, OptionCard::screenCapture },
    { KeyAction::screenshotArea, OptionCard::screenCapture },
    { KeyAction::screenshotFull, OptionCard::screenCapture },
    { KeyAction::showActionsRing, OptionCard::none, u"NEW" },
    { KeyAction::keyboardShortcut, OptionCard::keyboardShortcut },
    { KeyAction::openApplication, OptionCard::openApplication },
    { KeyAction::openWebURL, OptionCard::openWebURL },
    { KeyAction::aiAssistant, OptionCard::none, u"AI" },
    { KeyAction::textSnippet, OptionCard::textSnippet },
    { KeyAction::clipboardHistory, OptionCard::clipboardHistory },
    { KeyAction::quickAppFlip, OptionCard::quickAppFlip },
    { KeyAction::actionChain, OptionCard::actionChain },
    { KeyAction::floatingScratchpad, OptionCard::floatingScratchpad },
    { KeyAction::forceQuit, OptionCard::forceQuit },
};

const SectionInfo &info(PickerSection section) { return kSections[static_cast<std::size_t>(section)]; }

} // namespace

std::span<const PickerSection> catalogueSections() { return kCatalogueSections; }

QString sectionId(PickerSection section) { return info(section).id.toString(); }

int entrySpacing(PickerSection section) { return info(section).spacing; }

ActionListing listingFor(KeyAction action)
{
    for (const ActionListing &listing : kListings) {
        if (listing.action == action)
            return listing;
    }
    // The struct's defaults fill the rest: no option card and an empty badge, which makes a plain
    // row.
    return ActionListing { action };
}

QList<KeyAction> fixedEntries(PickerSection section)
{
    using enum KeyAction;
    switch (section) {
    case PickerSection::recommended:
        return { screenCapture, openApplication, toggleMicMute, showActionsRing, keyboardShortcut, openWebURL,
            aiAssistant };
    case PickerSection::windowManagement:
        return { snapWindowLeft, snapWindowRight, snapWindowMaximize, toggleFullscreen };
    case PickerSection::smartActions:
        return { clipboardHistory, quickAppFlip, actionChain, floatingScratchpad, smartWorkFocus, smartMeetingMute,
            smartCleanDesk, textSnippet };
    case PickerSection::otherActions: {
        QList<KeyAction> out;
        for (KeyAction action : allConfigurableActions()) {
            // Depends on the declaration order of KeyAction: an action declared before
            // advancedClick does not show up here and must be listed in a section above.
            // toggleFullscreen is left out because window management already lists it.
            if (action >= advancedClick && action != toggleFullscreen)
                out.append(action);
        }
        return out;
    }
    // Neither has built-in rows: the first is filled from usage records, the second by
    // rankedSearchResults().
    case PickerSection::frequentlyUsed:
    case PickerSection::searchResults:
        break;
    }
    return {};
}

QList<KeyAction> rankedSearchResults(QStringView text)
{
    const QStringView query = text.trimmed();
    if (query.isEmpty())
        return {};
    // The title is kept beside the score so that sorting does not fetch it again for each
    // comparison.
    struct Match {
        KeyAction action;
        int score;
        QString title;
    };
    std::vector<Match> matches;
    for (KeyAction action : allConfigurableActions()) {
        const int score = searchScore(action, query);
        if (score > 0)
            matches.push_back(Match { action, score, title(action) });
    }
    // Titles compare under the user's locale without regard to case.
    static const QCollator collator = [] {
        // Runs once, at the first search that is not blank; later searches share this collator.
        QCollator made;
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    // Scores 40, 90 and 40 for "Mute", "Zoom" and "lock" give Zoom, lock, Mute. The sort must be
    // stable, or actions with equal score and title could lose their catalogue order.
    std::stable_sort(matches.begin(), matches.end(), [](const Match &a, const Match &b) {
        if (a.score != b.score)
            return a.score > b.score;
        return collator.compare(a.title, b.title) < 0;
    });
    QList<KeyAction> out;
    out.reserve(static_cast<qsizetype>(matches.size()));
    for (const Match &match : matches)
        out.append(match.action);
    return out;
}

} // namespace tobrin
