/*
 * Turns the stored configuration of one key, the usage records and the typed search text into
 * plain values for the action picker to draw. The getters compute their result afresh on each call
 * and keep nothing, so a view reads them again after changed(). Edits go to the profile or the
 * usage tracker, whose signals come back as changed(); only the key, the search text, the expanded
 * flags and the test message live here. The make functions build the helpers for option cards and
 * shortcut recording from the same stores.
 */
#include "Tobrin/configuration_views/ActionPickerPresenter.h"

#include "Tobrin/configuration_views/InstalledApplicationChooser.h"
#include "Tobrin/configuration_views/OpenApplicationCardPresenter.h"
#include "Tobrin/configuration_views/OptionCardPresenter.h"
#include "Tobrin/configuration_views/ShortcutRecorder.h"
#include "Tobrin/engine/ActionExecuting.h"
#include "Tobrin/engine/ShortcutPlaying.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/view_kit/Palette.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

using palette::mintTeal;
using palette::systemOrange;
using palette::white;

Badge actionBadge(QStringView text)
{
    return Badge { .text = text.toString(),
        .foreground = palette::black,
        .background = text == u"AI" ? mintTeal : palette::systemGreen,
        .font = { 8.0, FontWeight::heavy } };
}

// Only the frequently used title depends on the filter; the other cases ignore it.
QString sectionTitle(PickerSection section, ActionUsageFilter filter)
{
    switch (section) {
    case PickerSection::frequentlyUsed:
        return headerTitle(filter);
    case PickerSection::recommended:
        return u"RECOMMENDED"_s;
    case PickerSection::windowManagement:
        return u"WINDOW MANAGEMENT"_s;
    case PickerSection::smartActions:
        return u"SMART ACTIONS & TEXT"_s;
    case PickerSection::otherActions:
        return u"OTHER ACTIONS"_s;
    case PickerSection::searchResults:
        return u"SEARCH RESULTS"_s;
    }
    // Reached only by a value outside the enum. With no default case, the compiler can warn when a
    // new section has no title.
    return {};
}

} // namespace

ActionPickerPresenter::ActionPickerPresenter(KeyProfile &profile, ActionUsageTracker &usage, ActionExecuting &executor,
    ShortcutPlaying &shortcutPlayer, Scheduler &scheduler, FKey key, PickerSources sources, QObject *parent)
    : QObject(parent)
    , m_profile(profile)
    , m_usage(usage)
    , m_executor(executor)
    , m_shortcutPlayer(shortcutPlayer)
    , m_scheduler(scheduler)
    , m_sources(sources)
    , m_key(key)
{
    // Stays null when the sources name no application folders; setKey() and
    // makeOpenApplicationCard() depend on this.
    if (m_sources.applicationFolders)
        m_applications = std::make_unique<InstalledApplicationChooser>(
            m_profile, *m_sources.applicationFolders, m_scheduler, m_key);
    // The loop variable has a single type, so the signals in one list must share a signature; one
    // with other parameters needs its own connect. edit(), reset() and chooseFilter() emit nothing
    // themselves and count on these connections for the redraw.
    for (auto signal : { &KeyProfile::currentProfileChanged, &KeyProfile::profileMappingsChanged,
             &KeyProfile::interceptionEnabledChanged, &KeyProfile::functionKeysEnabledChanged,
             &KeyProfile::otherKeysEnabledChanged, &KeyProfile::saveFailingChanged })
        connect(&m_profile, signal, this, &ActionPickerPresenter::changed);
    for (auto signal : { &ActionUsageTracker::usageRecordsChanged, &ActionUsageTracker::currentFilterChanged })
        connect(&m_usage, signal, this, &ActionPickerPresenter::changed);
}

ActionPickerPresenter::~ActionPickerPresenter()
{
    // A pending timer's callback captured this presenter, so it must not run once the presenter is
    // gone.
    for (Scheduler::TimerId id : m_timers)
        m_scheduler.cancel(id);
}

// Search text, expanded sections and a test message still showing carry over to the new key.
// Setting the same key again emits nothing.
void ActionPickerPresenter::setKey(FKey key)
{
    if (key == m_key)
        return;
    m_key = key;
    // The chooser keeps its own key, so it is switched before changed() lets listeners read from
    // both.
    if (m_applications)
        m_applications->setKey(key);
    Q_EMIT changed();
}

ConfiguredAction ActionPickerPresenter::configuration() const { return m_profile.actionConfig(m_key); }

bool ActionPickerPresenter::isCustomized() const { return m_profile.isCustomized(m_key); }

bool ActionPickerPresenter::isActive() const { return m_profile.isInterceptionActive(m_key); }

ActionPickerPresenter::Header ActionPickerPresenter::header() const
{
    // Never "saved" while the mappings are known not to be.
    Header out { title.toString(), std::nullopt,
        m_profile.isSaveFailing() ? u"This key's portion is currently deactivated in Settings. Your customization is "
                                    u"kept, though not saved yet, and will activate once toggled back on."_s
                                  : u"This key's portion is currently deactivated in Settings. Your customization "
                                    u"remains safely saved and will activate once toggled back on."_s,
        Badge { .text = displayName(m_key),
            .foreground = mintTeal,
            .background = mintTeal.withOpacity(0.18),
            .font = { 11.0, FontWeight::bold, true },
            .horizontalPadding = 8.0,
            .verticalPadding = 3.0,
            .cornerRadius = 6.0 } };
    // The explanatory text above is filled in for an active key too; the presence of this badge is
    // what marks the key as paused.
    if (!isActive()) {
        // The text names the key's group, whichever switch turned it off.
        out.pausedBadge = Badge { .text = isFunctionRowKey(m_key) ? u"F1–F12 Off"_s : u"Other Off"_s,
            .foreground = systemOrange,
            .background = systemOrange.withOpacity(0.16),
            .font = { 8.5, FontWeight::bold },
            .horizontalPadding = 5.0,
            .verticalPadding = 2.5,
            .cornerRadius = 4.0 };
    }
    return out;
}

// There are three cases: a key left at its default, a customized key that is active (mint), and a
// customized key that is paused (orange). The first does not ask isActive(), so a paused default
// key gets the same banner as an active one, and its pause shows only in the header.
ActionPickerPresenter::Banner ActionPickerPresenter::banner() const
{
    if (!isCustomized()) {
        return Banner { false, false, mintTeal.withOpacity(0.85), u"Customizable Key (Default Apple Behavior)"_s,
            FontWeight::semibold, white.withOpacity(0.85),
            u"Choose any action below to customize (turns key Mint Teal)"_s, mintTeal.withOpacity(0.85),
            mintTeal.withOpacity(0.04), mintTeal.withOpacity(0.15) };
    }
    const bool active = isActive();
    const Srgb tint = active ? mintTeal : systemOrange;
    // The tobrin:: prefix is needed: inside the class, a bare title is the member that header()
    // shows, which hides the function.
    return Banner { true, true, tint, u"Customized • "_s + tobrin::title(configuration().action), FontWeight::bold,
        tint,
        active                          ? u"Keycap turns Mint Teal on keyboard studio"_s
            : m_profile.isSaveFailing() ? u"Portion paused in settings • Configuration not saved yet"_s
                                        : u"Portion paused in settings • Saved configuration preserved"_s,
        white.withOpacity(0.6), tint.withOpacity(0.08), tint.withOpacity(0.25) };
}

bool ActionPickerPresenter::isSearching() const { return !m_searchText.trimmed().isEmpty(); }

ActionPickerPresenter::SearchBar ActionPickerPresenter::searchBar() const
{
    const bool searching = isSearching();
    // Two different tests on the text: three typed spaces are not a search, so the second value is
    // false, but the text is not empty, so the third is true.
    return SearchBar { m_searchText, searching, !m_searchText.isEmpty(), searching ? mintTeal : white.withOpacity(0.4),
        searching ? mintTeal.withOpacity(0.45) : white.withOpacity(0.08) };
}

ActionPickerPresenter::Entry ActionPickerPresenter::entry(KeyAction action) const
{
    // entriesFor() returns one entry for each action given, so the list has a first element.
    return entriesFor({ action }).constFirst();
}

QList<ActionPickerPresenter::Entry> ActionPickerPresenter::entriesFor(const QList<KeyAction> &actions) const
{
    // One read of the store for the whole list.
    const ConfiguredAction config = configuration();
    const bool searching = isSearching();
    QList<Entry> out;
    out.reserve(actions.size());
    for (KeyAction action : actions) {
        const ActionListing listing = listingFor(action);
        const bool card = listing.card != OptionCard::none;
        // A card can stand for several actions, so it is asked whether the configured one is among
        // its own; a plain row matches only its own action.
        const bool selected
            = card ? OptionCardPresenter::selects(listing.card, config.action) : config.action == action;
        // A card's subtitle gives way to its editor while it is selected.
        const bool showsSubtitle = searching && !(card && selected);
        // The subtitle is left empty outside a search. The last value follows the selection except
        // for the keyboard shortcut card, where it stays false even when selected.
        Entry item { action, listing.card, tobrin::title(action), showsSubtitle ? subtitle(action) : QString(),
            icon(action), std::nullopt, selected, selected && listing.card != OptionCard::keyboardShortcut };
        // A badge from the listing table wins, such as "NEW" on showActionsRing. Otherwise only
        // cards can have one, worked out from the current configuration, and plain rows stay
        // without.
        if (!listing.badge.isEmpty())
            item.badge = actionBadge(listing.badge);
        else if (card)
            item.badge = OptionCardPresenter::badge(listing.card, config);
        out.append(item);
    }
    return out;
}

ActionPickerPresenter::Section ActionPickerPresenter::section(PickerSection which) const
{
    // Read once, so that the title, the entries and the chosen chip agree on the filter.
    const ActionUsageFilter filter = m_usage.currentFilter();
    const bool expanded = isExpanded(which);
    Section out { which, sectionTitle(which, filter), expanded, expanded ? u"chevron.up"_s : u"chevron.down"_s,
        entrySpacing(which), {}, {} };
    if (which == PickerSection::frequentlyUsed) {
        out.entries = entriesFor(m_usage.actions(filter, 5));
        for (ActionUsageFilter chip : allCases<ActionUsageFilter>()) {
            const bool chosen = chip == filter;
            out.chips.append(FilterChip { chip, rawValue(chip), chosen, chosen ? mintTeal : white.withOpacity(0.45),
                chosen ? mintTeal.withOpacity(0.18) : white.withOpacity(0.04) });
        }
    } else {
        // Entries are filled in for a collapsed section as well; the expanded value tells the view
        // whether to show them.
        out.entries = entriesFor(fixedEntries(which));
    }
    return out;
}

QList<ActionPickerPresenter::Section> ActionPickerPresenter::sections() const
{
    QList<Section> out;
    for (PickerSection which : catalogueSections())
        out.append(section(which));
    return out;
}

ActionPickerPresenter::SearchResults ActionPickerPresenter::searchResults() const
{
    // Blank text finds nothing, which gives "0 found" in the dim colours. The texts for an empty
    // result are filled in even when there are matches, and they quote the search text as typed,
    // with outer spaces that the ranking ignores.
    const QList<KeyAction> found = rankedSearchResults(m_searchText);
    const bool any = !found.isEmpty();
    return SearchResults { sectionTitle(PickerSection::searchResults, m_usage.currentFilter()),
        Badge { .text = u"%1 found"_s.arg(found.size()),
            .foreground = any ? mintTeal : white.withOpacity(0.4),
            .background = any ? mintTeal.withOpacity(0.12) : white.withOpacity(0.05),
            .font = { 10.0, FontWeight::semibold, true },
            .horizontalPadding = 7.0,
            .verticalPadding = 2.0,
            .cornerRadius = 6.0 },
        entriesFor(found), u"No actions found"_s,
        u"No results match \"%1\".\nTry \"mute\", \"screen\", \"window\" or \"volume\"."_s.arg(m_searchText),
        u"Clear Search"_s };
}

ActionPickerPresenter::TestButton ActionPickerPresenter::testButton() const
{
    // Set by test() and cleared by its timer; in between, the button shows the message in place of
    // its normal label.
    if (m_testMessage)
        return TestButton { u"checkmark.circle.fill"_s, *m_testMessage };
    return TestButton { u"play.fill"_s, u"Test Action Now"_s };
}

ActionPickerPresenter::ResetButton ActionPickerPresenter::resetButton() const
{
    const bool customized = isCustomized();
    return ResetButton { u"arrow.counterclockwise"_s, u"Reset to Apple default"_s, customized,
        customized ? systemOrange : white.withOpacity(0.35) };
}

void ActionPickerPresenter::setSearchText(const QString &text)
{
    // The raw text is compared: going from "mute" to "mute " counts as a change and scrolls to the
    // top, though the results are the same.
    if (text == m_searchText)
        return;
    m_searchText = text;
    // Sent before the scroll request, so that directly connected listeners have redrawn the new
    // list by the time they scroll it.
    Q_EMIT changed();
    Q_EMIT scrollToTopRequested();
}

bool ActionPickerPresenter::isExpanded(PickerSection which) const
{
    const auto index = static_cast<std::size_t>(which);
    // A section past the end of m_expanded has no flag: it counts as expanded, and toggleSection()
    // leaves it alone. The size test must come first, since at() is not valid for such an index.
    return index >= m_expanded.size() || m_expanded.at(index);
}

void ActionPickerPresenter::toggleSection(PickerSection which)
{
    const auto index = static_cast<std::size_t>(which);
    if (index >= m_expanded.size())
        return;
    m_expanded.at(index) = !m_expanded.at(index);
    Q_EMIT changed();
}

void ActionPickerPresenter::chooseFilter(ActionUsageFilter filter) { m_usage.setCurrentFilter(filter); }

// Reads the key's whole configuration, lets the caller alter a copy and writes it back in one
// call, so fields the caller does not touch keep their values. The function passed in must not be
// empty, as calling an empty std::function throws.
void ActionPickerPresenter::edit(const std::function<void(ConfiguredAction &)> &change, KeyProfile::Use use)
{
    ConfiguredAction config = m_profile.actionConfig(m_key);
    change(config);
    m_profile.setConfig(config, m_key, use);
}

void ActionPickerPresenter::selectAction(KeyAction action)
{
    // Only the action is replaced; options already stored for other actions stay in the
    // configuration.
    edit([action](ConfiguredAction &config) { config.action = action; });
}

void ActionPickerPresenter::test()
{
    // Runs what is stored for the key, without asking isActive() here, so a paused key can be
    // tried too.
    m_executor.execute(configuration());
    m_testMessage = testMessage.toString();
    Q_EMIT changed();
    // Each press clears two seconds after itself, so a second press never extends the first one's message.
    auto id = std::make_shared<Scheduler::TimerId>();
    *id = m_scheduler.after(kTestMessageSeconds, [this, id] {
        // The id is known only once after() has returned, so the callback reads it through the
        // shared pointer, and must not run before then. Removing it leaves only pending timers for
        // the destructor to cancel.
        std::erase(m_timers, *id);
        // With presses at 0 and 1.5 seconds, the first timer clears the message at 2 seconds, and
        // the second finds nothing left to clear at 3.5.
        m_testMessage.reset();
        Q_EMIT changed();
    });
    m_timers.push_back(*id);
}

void ActionPickerPresenter::reset()
{
    // A key already at its default causes no write to the profile.
    if (!isCustomized())
        return;
    m_profile.resetToDefault(m_key);
}

void ActionPickerPresenter::close() { Q_EMIT closeRequested(); }

std::unique_ptr<OpenApplicationCardPresenter> ActionPickerPresenter::makeOpenApplicationCard()
{
    // Call this only when the sources gave application folders; the assert checks that in debug
    // builds alone.
    Q_ASSERT(m_applications);
    return std::make_unique<OpenApplicationCardPresenter>(m_profile, *m_applications);
}

OptionCardPresenter ActionPickerPresenter::makeOptionCard(OptionCard card) { return { *this, card }; }

std::unique_ptr<ShortcutRecorder> ActionPickerPresenter::makeShortcutRecorder(std::unique_ptr<ShortcutStore> store)
{
    // The recorder takes over the store, so the caller's pointer is empty afterwards, and the
    // caller owns the recorder returned.
    return std::make_unique<ShortcutRecorder>(std::move(store), m_scheduler, m_shortcutPlayer);
}

} // namespace tobrin
