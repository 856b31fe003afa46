/*
 * Turns one option card of the picker into values a view can draw and into edits of the key's
 * record. Fixed facts about a card come from a constant table indexed by its enum value, while
 * whatever depends on the key is worked out from the record at each call, so nothing here can go
 * stale. Changes run the other way, as small functions handed to the picker's edit. Option rows
 * and chain steps are addressed by position or id, so what is drawn and what is later chosen must
 * agree on order. The recorder gets its own store object, which reads and writes the same record.
 */
#include "Tobrin/configuration_views/OptionCardPresenter.h"

#include "Tobrin/configuration_views/ActionPickerPresenter.h"
#include "Tobrin/engine/AppLauncher.h"
#include "Tobrin/view_kit/Palette.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

using palette::mintTeal;

// One row of the card table. An empty tag means the card has no fixed badge, and both texts are
// views of string literals, so the rows can be compile-time constants.
struct CardInfo {
    OptionCard card;
    KeyAction action;
    int stackSpacing;
    int headerInset;
    int editorSpacing;
    QStringView tag;
    QStringView description;
};

// A row's place is its key: info() indexes by the card's enum value, so a new card needs its row
// at the matching place. The chain and shortcut cards leave the tag empty because badge() counts
// their entries instead.
constexpr CardInfo kCards[] = {
    { OptionCard::none, KeyAction::unassigned, 8, 8, 8, {}, {} },
    { OptionCard::screenCapture, KeyAction::screenCapture, 10, 8, 12, {}, {} },
    { OptionCard::openApplication, KeyAction::openApplication, 8, 8, 8, {}, {} },
    { OptionCard::openWebURL, KeyAction::openWebURL, 8, 8, 8, {}, {} },
    { OptionCard::keyboardShortcut, KeyAction::keyboardShortcut, 8, 8, 8, {}, {} },
    { OptionCard::textSnippet, KeyAction::textSnippet, 8, 7, 8, {}, {} },
    { OptionCard::clipboardHistory, KeyAction::clipboardHistory, 8, 8, 8, u"PRO",
        u"Summons floating multi-copy HUD over any app. Press 1–9 or click to paste directly back into your front "
        u"app." },
    { OptionCard::quickAppFlip, KeyAction::quickAppFlip, 8, 8, 8, u"INSTANT",
        u"Instantly bounce between your two active apps (e.g. Code ↔ Terminal) in 0.1ms with zero alt-tab "
        u"friction." },
    { OptionCard::actionChain, KeyAction::actionChain, 8, 8, 8, {}, {} },
    { OptionCard::floatingScratchpad, KeyAction::floatingScratchpad, 8, 8, 8, u"HUD",
        u"Floating translucent notepad over all apps. Type notes, copy code, auto-saves continuously, dismiss with "
        u"Esc." },
    { OptionCard::forceQuit, KeyAction::forceQuit, 8, 8, 10, {}, {} },
};
// A misplaced row would silently give one card another card's action and spacing, so the order is
// checked when the program is built.
static_assert(rowsInDeclarationOrder(kCards, &CardInfo::card));

// There is no range check: the card must be one that has a row in the table.
const CardInfo &info(OptionCard card) { return kCards[static_cast<std::size_t>(card)]; }

// The platform's standard cyan, as the dark appearance draws it.
constexpr Srgb kCyan { 0.392, 0.824, 1.0 };

// The display text is not derived from the key code, so the caller must pass a matching pair, such
// as 8 with "C" or 9 with "V".
CustomShortcut commandWith(std::uint16_t keyCode, const QString &display)
{
    return CustomShortcut { .id = QUuid::createUuid(),
        .command = true,
        .option = false,
        .control = false,
        .shift = false,
        .keyCode = keyCode,
        .keyDisplay = display };
}

// The step and the shortcut inside it get separate new ids; deleting a step goes by the step's own
// id.
ActionChainStep shortcutStep(std::uint16_t keyCode, const QString &display)
{
    return ActionChainStep { .id = QUuid::createUuid(),
        .type = ActionChainStepType::shortcut,
        .customShortcut = commandWith(keyCode, display),
        .delayMs = 200 };
}

// The pause itself is held in delayMs, and the shortcut and text are left at their defaults.
ActionChainStep delayStep(qint64 ms)
{
    return ActionChainStep { .id = QUuid::createUuid(), .type = ActionChainStepType::delay, .delayMs = ms };
}

// The recorder's list and playback mode as the key's record holds them.
class RecordShortcutStore : public ShortcutStore {
public:
    // Holds only a reference, so the picker must outlive the store.
    explicit RecordShortcutStore(ActionPickerPresenter &picker)
        : m_picker(picker)
    {
    }

    // Returns a list by value: changing it has no effect on the record until it is passed back to
    // setShortcuts.
    QList<CustomShortcut> shortcuts() const override { return m_picker.configuration().allShortcuts(); }
    void setShortcuts(const QList<CustomShortcut> &list, Use use) override
    {
        // The function borrows `list` by reference, so it has to run before this call returns.
        m_picker.edit(
            [&list](ConfiguredAction &config) {
                config.customShortcuts = list;
                // The single shortcut follows the head of the list. Writing A, B stores A here,
                // and writing an empty list resets it, so no removed shortcut lingers in the
                // record.
                config.customShortcut
                    = list.isEmpty() ? std::nullopt : std::optional<CustomShortcut>(list.constFirst());
            },
            use == Use::counted ? KeyProfile::Use::counted : KeyProfile::Use::notCounted);
    }
    MultiKeyPlaybackMode playbackMode() const override { return m_picker.configuration().multiKeyMode; }
    void setPlaybackMode(MultiKeyPlaybackMode mode) override
    {
        // No use is passed, so edit's default decides the counting; the store's interface requires
        // each mode change to count as one use.
        m_picker.edit([mode](ConfiguredAction &config) { config.multiKeyMode = mode; });
    }

private:
    ActionPickerPresenter &m_picker;
};

} // namespace

OptionCardPresenter::OptionCardPresenter(ActionPickerPresenter &picker, OptionCard card)
    : m_picker(picker)
    , m_card(card)
{
}

KeyAction OptionCardPresenter::actionOf(OptionCard card) { return info(card).action; }

bool OptionCardPresenter::selects(OptionCard card, KeyAction current)
{
    // Two stored actions light up this one card. Pressing its header still stores screenCapture,
    // so a record holding screenshotArea changes to that on the press.
    if (card == OptionCard::screenCapture)
        return current == KeyAction::screenCapture || current == KeyAction::screenshotArea;
    return current == actionOf(card);
}

std::optional<Badge> OptionCardPresenter::badge(OptionCard card, const ConfiguredAction &config)
{
    if (card == OptionCard::actionChain) {
        if (config.chainSteps.isEmpty())
            return std::nullopt;
        // The default chain of three steps gives "3 STEPS".
        return Badge { .text = u"%1 STEPS"_s.arg(config.chainSteps.size()),
            .foreground = mintTeal,
            .background = mintTeal.withOpacity(0.18),
            .font = { 8.5, FontWeight::bold },
            .horizontalPadding = 5.0,
            .verticalPadding = 2.0 };
    }
    if (card == OptionCard::keyboardShortcut) {
        // Counts the same list the recorder shows. One shortcut gets no badge; two give "2 KEYS".
        const qsizetype count = config.allShortcuts().size();
        if (count < 2)
            return std::nullopt;
        return Badge { .text = u"%1 KEYS"_s.arg(count),
            .foreground = mintTeal,
            .background = mintTeal.withOpacity(0.18),
            .font = { 8.5, FontWeight::bold },
            .horizontalPadding = 5.0,
            .verticalPadding = 2.0 };
    }
    const QStringView tag = info(card).tag;
    if (tag.isEmpty())
        return std::nullopt;
    const bool blue = card == OptionCard::quickAppFlip;
    return Badge { .text = tag.toString(),
        .foreground = blue ? kCyan : mintTeal,
        .background = blue ? palette::systemBlue.withOpacity(0.2) : mintTeal.withOpacity(0.2),
        .font = { 8.0, FontWeight::heavy } };
}

QString OptionCardPresenter::defaultWebAddress() { return AppLauncher::kDefaultWebPage.toString(); }

QList<ActionChainStep> OptionCardPresenter::defaultChain()
{
    // Key codes 8 and 9 are C and V. The steps are built anew on each call, so chains stored for
    // two keys never share step ids.
    return { shortcutStep(8, u"C"_s), delayStep(150), shortcutStep(9, u"V"_s) };
}

ActionChainStep OptionCardPresenter::chainStep(ChainAddition addition)
{
    switch (addition) {
    case ChainAddition::shortcut:
        return shortcutStep(8, u"C"_s);
    case ChainAddition::delay:
        return delayStep(200);
    case ChainAddition::text:
        break;
    }
    // The text step is built after the switch so that the function returns a step on every path.
    return ActionChainStep { .id = QUuid::createUuid(),
        .type = ActionChainStepType::textSnippet,
        .textSnippet = u"console.log()"_s,
        .delayMs = 200 };
}

QString OptionCardPresenter::additionTitle(ChainAddition addition)
{
    // The delay's title spells out the 200 ms that chainStep() puts in the step, so the two must
    // be changed together.
    switch (addition) {
    case ChainAddition::shortcut:
        return u"+ Shortcut"_s;
    case ChainAddition::delay:
        return u"+ 200ms Delay"_s;
    case ChainAddition::text:
        break;
    }
    return u"+ Text"_s;
}

bool OptionCardPresenter::isSelected() const { return selects(m_card, m_picker.configuration().action); }

int OptionCardPresenter::stackSpacing() const { return info(m_card).stackSpacing; }

int OptionCardPresenter::headerInset() const { return info(m_card).headerInset; }

int OptionCardPresenter::editorSpacing() const { return info(m_card).editorSpacing; }

void OptionCardPresenter::tapHeader()
{
    // Copied to a local so that the edit function carries the card's value and not a pointer to
    // this presenter.
    const OptionCard card = m_card;
    m_picker.edit([card](ConfiguredAction &config) {
        config.action = actionOf(card);
        switch (card) {
        case OptionCard::openWebURL:
            // A missing and an empty address are both replaced, unlike the snippet below, where
            // only a missing one is.
            if (!config.customURL || config.customURL->isEmpty())
                config.customURL = defaultWebAddress();
            break;
        case OptionCard::textSnippet:
            // An empty snippet is the user's and stays.
            if (!config.textSnippet)
                config.textSnippet = defaultSnippet.toString();
            break;
        case OptionCard::actionChain:
            // A chain whose steps were all deleted counts as having none, so the next press brings
            // the default back.
            if (config.chainSteps.isEmpty())
                config.chainSteps = defaultChain();
            break;
        default:
            break;
        }
    });
}

QList<OptionCardPresenter::OptionGroup> OptionCardPresenter::optionGroups() const
{
    const ConfiguredAction config = m_picker.configuration();
    QList<OptionGroup> out;
    // The type of the chosen value selects the enum whose cases are listed. Rows follow the order
    // of allCases, and chooseOption() turns a row number back into a value by that same order.
    auto group = [](const QString &label, auto chosen) {
        OptionGroup made { label, {} };
        using Value = decltype(chosen);
        for (Value value : allCases<Value>())
            made.rows.append(OptionRow { rawValue(value), value == chosen });
        return made;
    };
    if (m_card == OptionCard::screenCapture) {
        // The order of these two groups is their number in chooseOption(): 0 is the capture mode,
        // 1 the destination.
        out.append(group(u"CAPTURE"_s, config.screenCaptureMode));
        out.append(group(u"SAVE TO"_s, config.screenCaptureDestination));
    } else if (m_card == OptionCard::forceQuit) {
        out.append(group(u"BEHAVIOR"_s, config.forceQuitMode));
    }
    return out;
}

void OptionCardPresenter::chooseOption(int group, int row)
{
    // Maps a row number to an enum value. The sign is tested before the cast, since -1 as an
    // unsigned size would be huge; with three cases, rows 0 to 2 give a value and -1 or 3 give
    // none.
    auto valueAt = [row]<class T>(std::span<const T> cases) -> std::optional<T> {
        if (row < 0 || static_cast<std::size_t>(row) >= cases.size())
            return std::nullopt;
        return cases[static_cast<std::size_t>(row)];
    };
    if (m_card == OptionCard::screenCapture && group == 0) {
        if (const auto mode = valueAt(allCases<ScreenCaptureMode>()))
            m_picker.edit([mode](ConfiguredAction &config) { config.screenCaptureMode = *mode; });
    } else if (m_card == OptionCard::screenCapture && group == 1) {
        if (const auto destination = valueAt(allCases<ScreenCaptureDestination>()))
            m_picker.edit([destination](ConfiguredAction &config) { config.screenCaptureDestination = *destination; });
    } else if (m_card == OptionCard::forceQuit && group == 0) {
        if (const auto mode = valueAt(allCases<ForceQuitMode>()))
            m_picker.edit([mode](ConfiguredAction &config) { config.forceQuitMode = *mode; });
    }
}

QString OptionCardPresenter::fieldSymbol() const
{
    return m_card == OptionCard::openWebURL ? u"globe"_s : u"character.cursor.ibeam"_s;
}

QString OptionCardPresenter::fieldPlaceholder() const
{
    return m_card == OptionCard::openWebURL ? u"https://..."_s : u"Enter text or signature..."_s;
}

QString OptionCardPresenter::fieldText() const
{
    // Only a missing text is replaced by the default. A text cleared to "" shows as an empty
    // field, so the user can erase everything and type anew.
    const ConfiguredAction config = m_picker.configuration();
    if (m_card == OptionCard::openWebURL)
        return config.customURL.value_or(defaultWebAddress());
    if (m_card == OptionCard::textSnippet)
        return config.textSnippet.value_or(defaultSnippet.toString());
    return {};
}

// Clearing the field stores an empty string, not a missing value, which is why the default does
// not jump back in while the user is typing.
void OptionCardPresenter::setFieldText(const QString &text)
{
    // Typing is no use of the action: counting each keystroke would reorder the usage lists under the pointer.
    if (m_card == OptionCard::openWebURL)
        m_picker.edit([&text](ConfiguredAction &config) { config.customURL = text; }, KeyProfile::Use::notCounted);
    else if (m_card == OptionCard::textSnippet)
        m_picker.edit([&text](ConfiguredAction &config) { config.textSnippet = text; }, KeyProfile::Use::notCounted);
}

QString OptionCardPresenter::description() const { return info(m_card).description.toString(); }

QList<OptionCardPresenter::ChainRow> OptionCardPresenter::chainRows() const
{
    const ConfiguredAction config = m_picker.configuration();
    QList<ChainRow> out;
    // Positions count from 1 for display, whereas deleteChainStep() takes an index from 0: the row
    // marked 1 is index 0.
    int position = 1;
    for (const ActionChainStep &step : config.chainSteps)
        out.append(ChainRow { step.id, position++, icon(step.type), step.displayLabel() });
    return out;
}

bool OptionCardPresenter::deleteChainStep(qsizetype index)
{
    // A row pressed twice, or one drawn before the list changed, may name a position that is gone.
    if (index < 0 || index >= m_picker.configuration().chainSteps.size())
        return false;
    m_picker.edit([index](ConfiguredAction &config) { config.chainSteps.removeAt(index); });
    return true;
}

// Looks the step up at the time of the press. With steps a, b, c, once a is deleted the button of
// c still finds c, now at index 1 instead of 2.
bool OptionCardPresenter::deleteChainStep(const QUuid &id)
{
    const QList<ActionChainStep> steps = m_picker.configuration().chainSteps;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (steps.at(i).id == id)
            return deleteChainStep(i);
    }
    return false;
}

void OptionCardPresenter::appendChainStep(ChainAddition addition)
{
    m_picker.edit([addition](ConfiguredAction &config) { config.chainSteps.append(chainStep(addition)); });
}

// The caller owns the store. It refers to the picker and not to this presenter, so it may outlive
// the presenter.
std::unique_ptr<ShortcutStore> OptionCardPresenter::shortcutStore()
{
    return std::make_unique<RecordShortcutStore>(m_picker);
}

} // namespace tobrin
