// The action picker in scenarios: the view "actionPicker", opened for one key beside a stand-in for the studio
// window, on the program's store, usage statistics and executor, and dumped from what its widgets show.

#include "Tobrin/configuration_views/widgets/ActionPickerView.h"

#include "NamedPart.h"
#include "PickerElements.h"
#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "ScenarioProgram.h"
#include "Tobrin/configuration_views/InstalledApplicationChooser.h"
#include "Tobrin/configuration_views/widgets/ActionChainCard.h"
#include "Tobrin/configuration_views/widgets/CustomizationBanner.h"
#include "Tobrin/configuration_views/widgets/KeyboardShortcutCard.h"
#include "Tobrin/configuration_views/widgets/OpenApplicationCard.h"
#include "Tobrin/configuration_views/widgets/OpenApplicationEntry.h"
#include "Tobrin/configuration_views/widgets/OptionGroupCard.h"
#include "Tobrin/configuration_views/widgets/PanelCard.h"
#include "Tobrin/configuration_views/widgets/PickerEntryWidget.h"
#include "Tobrin/configuration_views/widgets/PickerSearchBar.h"
#include "Tobrin/configuration_views/widgets/ShortcutRecorderView.h"
#include "Tobrin/configuration_views/widgets/TextFieldCard.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/ApplicationListView.h"
#include "Tobrin/view_kit/widgets/BadgeWidget.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/ElidedLabel.h"
#include "Tobrin/view_kit/widgets/SymbolWidget.h"
#include "ViewRegistry.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

namespace {

// A missing badge is written as null rather than left out, so the dump keeps the same keys in
// either case.
QJsonValue badgeJson(const std::optional<Badge> &badge)
{
    return badge ? QJsonValue(toJson(*badge)) : QJsonValue(QJsonValue::Null);
}

// isVisible() is also false when a parent is hidden, so text inside a closed part reads as null.
// The widget tested need not be the one that holds the text: the recorder's banner is tested while
// its prompt supplies the words.
QJsonValue shownText(QWidget *widget, const QString &text)
{
    return widget->isVisible() ? QJsonValue(text) : QJsonValue(QJsonValue::Null);
}

PickerSectionWidget &sectionOf(ActionPickerView &picker, PickerSection which)
{
    return part<PickerSectionWidget>(picker, u"section."_s + sectionId(which));
}

// What the shortcut recorder shows: its parts that are on screen, null for those that are not.
QJsonObject recorderJson(ShortcutRecorderView &recorder)
{
    // Rows are numbered from 0 without gaps, and the search ends at the first number not found;
    // chips and presets are gathered the same way.
    QJsonArray rows;
    for (int r = 0; auto *row = recorder.findChild<QWidget *>(u"row.%1"_s.arg(r)); ++r) {
        QJsonArray chips;
        for (int c = 0; auto *chip = row->findChild<ChipButton *>(u"chip.%1"_s.arg(c)); ++c)
            chips.append(chip->text());
        // The key and the waiting text may each be missing from a row and then read as null. The
        // badge is expected in every row and is used without such a check.
        auto *key = row->findChild<ChipButton *>(u"keyText"_s);
        auto *waiting = row->findChild<QLabel *>(u"waitingText"_s);
        rows.append(QJsonObject { { u"row"_s, row->objectName() },
            { u"badge"_s, row->findChild<BadgeWidget *>(u"badge"_s)->badge().text }, { u"chips"_s, chips },
            { u"key"_s, key ? QJsonValue(key->text()) : QJsonValue(QJsonValue::Null) },
            { u"waiting"_s, waiting ? QJsonValue(waiting->text()) : QJsonValue(QJsonValue::Null) } });
    }
    QJsonValue selector = QJsonValue::Null;
    if (part<QWidget>(recorder, u"selector"_s).isVisible()) {
        // The playback mode of the recorder, not the look of the buttons, decides which one is
        // reported as chosen: allAtOnce for simultaneous, inSequence for any other mode.
        const bool together = recorder.recorder().playbackMode() == MultiKeyPlaybackMode::simultaneous;
        selector = QJsonObject { { u"title"_s, part<QLabel>(recorder, u"selectorTitle"_s).text() },
            { u"chosen"_s, part<ChipButton>(recorder, together ? u"allAtOnce"_s : u"inSequence"_s).text() },
            { u"description"_s, part<QLabel>(recorder, u"description"_s).text() } };
    }
    QJsonArray presets;
    for (int p = 0; auto *pill = recorder.findChild<ChipButton *>(u"preset.%1"_s.arg(p)); ++p)
        presets.append(pill->text());
    // For chips that stay in the recorder while hidden: the chip is looked up in either case, and
    // only its visibility decides between text and null.
    const auto shownChip = [&recorder](const QString &name) {
        auto &chip = part<ChipButton>(recorder, name);
        return shownText(&chip, chip.text());
    };
    return QJsonObject { { u"recording"_s, recorder.recorder().isRecording() },
        { u"banner"_s, shownText(&part<QWidget>(recorder, u"banner"_s), part<QLabel>(recorder, u"prompt"_s).text()) },
        { u"selector"_s, selector }, { u"rows"_s, rows },
        { u"recordButton"_s, part<ChipButton>(recorder, u"recordButton"_s).text() },
        { u"sequenceButton"_s, shownChip(u"sequenceButton"_s) }, { u"clearButton"_s, shownChip(u"clearButton"_s) },
        { u"presets"_s, presets },
        { u"testButton"_s,
            shownText(&part<QWidget>(recorder, u"testRow"_s), part<ChipButton>(recorder, u"testButton"_s).text()) },
        { u"feedback"_s, shownChip(u"feedback"_s) }, { u"tip"_s, part<QLabel>(recorder, u"tip"_s).text() } };
}

// What an option card shows besides its header: whether its editor is open and what the editor holds.
QJsonValue cardJson(PickerEntryWidget &entry)
{
    // The application entry is handled apart from the option cards because its editor stays in
    // place and is merely hidden. Here visibility tells whether the editor is open; for the option
    // cards below it is whether the editor exists.
    if (auto *application = dynamic_cast<OpenApplicationEntry *>(&entry)) {
        auto &shown = part<OpenApplicationCard>(*application, u"openApplicationCard"_s);
        if (!part<QWidget>(shown, u"editor"_s).isVisible())
            return QJsonObject { { u"editor"_s, false } };
        QJsonArray rows;
        // The names come from the list's rows, not from what is painted, so applications scrolled
        // out of sight are included.
        for (const ApplicationListRow &row : part<ApplicationListView>(shown, u"list"_s).rows().rows())
            rows.append(row.app.name);
        return QJsonObject { { u"editor"_s, true },
            { u"list"_s, part<QWidget>(shown, u"applicationList"_s).isVisible() }, { u"rows"_s, rows },
            { u"sentence"_s, part<QLabel>(shown, u"sentence"_s).text() } };
    }
    auto *card = dynamic_cast<OptionCardWidget *>(&entry);
    // Null stands for an entry that is no card at all, which differs from a card with its editor
    // closed: that one gives {"editor": false}.
    if (!card)
        return QJsonValue::Null;
    // A dropped editor loses its name at once, though Qt deletes it later.
    auto *editor = card->findChild<QWidget *>(u"editor"_s);
    QJsonObject out { { u"editor"_s, editor != nullptr } };
    if (!editor)
        return out;
    if (auto *groups = dynamic_cast<OptionGroupCard *>(card)) {
        QJsonArray options;
        // Labels come from the card's data and buttons from its widgets, matched by index: the
        // rows at g = 1 get the label of the second group. The two lists must therefore keep the
        // same order, with a group for each set of rows.
        const QList<OptionCardPresenter::OptionGroup> shown = groups->card().optionGroups();
        for (std::size_t g = 0; g < groups->optionRows().size(); ++g) {
            QJsonArray rows;
            for (OptionRowButton *row : groups->optionRows().at(g))
                rows.append(QJsonObject { { u"label"_s, row->text() }, { u"chosen"_s, row->isChosen() } });
            options.append(
                QJsonObject { { u"label"_s, shown.at(static_cast<qsizetype>(g)).label }, { u"rows"_s, rows } });
        }
        // The remaining kinds are told apart by class, and each adds keys of its own. A card of a
        // kind not listed here still reports {"editor": true} and nothing more, so a new kind
        // needs its own branch to show its contents.
        out.insert(u"options"_s, options);
    } else if (dynamic_cast<TextFieldCard *>(card)) {
        const auto &field = part<QLineEdit>(*editor, u"field"_s);
        out.insert(u"field"_s, field.text());
        out.insert(u"placeholder"_s, field.placeholderText());
        out.insert(u"focused"_s, field.hasFocus());
    } else if (dynamic_cast<PanelCard *>(card)) {
        out.insert(u"description"_s, part<QLabel>(*editor, u"description"_s).text());
    } else if (auto *chain = dynamic_cast<ActionChainCard *>(card)) {
        QJsonArray steps;
        for (QWidget *row : chain->stepRows()) {
            // A step without a label is still listed, with an empty string, so the array keeps one
            // item for each step row.
            auto *label = row->findChild<ElidedLabel *>(u"label"_s);
            steps.append(
                QJsonObject { { u"row"_s, row->objectName() }, { u"label"_s, label ? label->text() : QString() } });
        }
        out.insert(u"steps"_s, steps);
    } else if (dynamic_cast<KeyboardShortcutCard *>(card)) {
        out.insert(u"recorder"_s, recorderJson(part<ShortcutRecorderView>(*editor, u"recorder"_s)));
    }
    return out;
}

// Title, symbol, badge and selection come from the presenter's entry that the widget was given;
// the test button and the card's contents are read from the widgets. An empty subtitle is written
// as null.
QJsonObject entryJson(PickerEntryWidget &entry)
{
    const ActionPickerPresenter::Entry &shown = entry.shown();
    QAbstractButton *test = entry.testButton();
    return QJsonObject { { u"card"_s, cardJson(entry) }, { u"action"_s, rawValue(shown.action) },
        { u"title"_s, shown.title },
        { u"subtitle"_s, shown.subtitle.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(shown.subtitle) },
        { u"symbol"_s, shown.symbol }, { u"badge"_s, badgeJson(shown.badge) }, { u"selected"_s, shown.selected },
        { u"testButton"_s, test ? QJsonValue(test->text()) : QJsonValue(QJsonValue::Null) } };
}

QJsonArray entriesJson(PickerSectionWidget &section)
{
    QJsonArray out;
    for (PickerEntryWidget *entry : section.entries())
        out.append(entryJson(*entry));
    return out;
}

// Reads the number behind the fixed prefix: "card.open_application.app.3" gives 3. Another prefix
// leaves ok false, and so does a tail that is not wholly a number, such as "3.x". The number is
// not checked against the list here.
std::optional<int> applicationRowOf(const QString &name)
{
    const QString prefix = u"card.open_application.app."_s;
    bool ok = false;
    const int row = name.startsWith(prefix) ? name.mid(prefix.size()).toInt(&ok) : -1;
    return ok ? std::optional<int>(row) : std::nullopt;
}

ApplicationListView *openApplicationList(ActionPickerView &picker)
{
    // dynamic_cast passes null on, so a picker without an entry for this action gives null just as
    // an entry of another class does.
    auto *entry = dynamic_cast<OpenApplicationEntry *>(picker.entryFor(KeyAction::openApplication));
    return entry ? &part<ApplicationListView>(*entry, u"list"_s) : nullptr;
}

} // namespace

namespace {

// The part that the names from `from` on find inside the widget, one object name inside the other.
QWidget *partOf(QWidget *at, const QStringList &parts, qsizetype from)
{
    for (qsizetype i = from; at && i < parts.size(); ++i) {
        // Names made of a word and numbers ("option.0.1", "step.2") are one object name.
        QString part = parts.at(i);
        // Joins the numbers that follow a word: from "step", "2", "deleteButton" it first looks
        // for "step.2", then for "deleteButton" inside it, and "option", "0", "1" become the
        // single name "option.0.1". Empty parts are ruled out before front(), which needs a
        // character. A part not found ends the walk with null.
        while (i + 1 < parts.size() && !parts.at(i + 1).isEmpty() && parts.at(i + 1).front().isDigit())
            part += u'.' + parts.at(++i);
        at = at->findChild<QWidget *>(part);
    }
    return at;
}

} // namespace

// Turns a scenario's name for a part of the picker into the widget to act on. The forms are tried
// in order, and the application rows must come first, because their names also begin with "card."
// and no widget bears them. Null means that the picker knows no such part; the scenario view then
// falls back on the general lookup.
QWidget *pickerElement(ActionPickerView &picker, const QString &name)
{
    // "card.open_application.app.<n>": a row of the installed applications, painted inside the card's list.
    if (const std::optional<int> row = applicationRowOf(name)) {
        ApplicationListView *list = openApplicationList(picker);
        // An empty rectangle means that the list has no such row to show.
        if (!list || list->rowRect(*row).isEmpty())
            return nullptr;
        // The row is no widget of its own, so it is brought into view and the viewport is returned
        // in its place; pickerElementRect() tells which area of the viewport is meant.
        list->scrollTo(list->rows().index(*row));
        return list->viewport();
    }
    // "row.<action>": the line or card header of the action's entry as a person finds it; "testButton": the
    // first one on screen.
    if (name.startsWith(u"row."_s)) {
        // Drops the four characters of "row.", so "row.open_web_url" asks for the action
        // "open_web_url". A name that is no action gives null.
        const std::optional<KeyAction> action = fromRaw<KeyAction>(QStringView(name).mid(4));
        PickerEntryWidget *entry = action ? picker.entryFor(*action) : nullptr;
        return entry ? &entry->selectButton() : nullptr;
    }
    // "card.<action>.<part>": a part of the action's card as a person finds it ("card.open_web_url.field",
    // "card.action_chain.step.2.deleteButton").
    const QStringList parts = name.split(u'.');
    if (name.startsWith(u"card."_s)) {
        // At least three parts are needed: "card.open_web_url" alone names no part inside the card
        // and gives null. Names beginning with "card." end here, found or not, and never reach the
        // lists below.
        const std::optional<KeyAction> action = parts.size() >= 3 ? fromRaw<KeyAction>(parts.at(1)) : std::nullopt;
        return action ? partOf(picker.entryFor(*action), parts, 2) : nullptr;
    }
    // "<list>.<action>.<part>": a part of the action's entry in that list, as in the frequently-used copy
    // ("frequentlyUsed.keyboard_shortcut.row.0.badge").
    if (parts.size() >= 3) {
        // The copy's object name is the first two parts joined again, here
        // "frequentlyUsed.keyboard_shortcut", and the walk inside it starts at index 2 with
        // "row.0". If there is no such entry, the name falls through to the end and gives null.
        if (auto *entry = picker.findChild<PickerEntryWidget *>(parts.at(0) + u'.' + parts.at(1)))
            return partOf(entry, parts, 2);
    }
    if (name == u"testButton"_s) {
        // The order of this list settles which button counts as the first. While a search runs,
        // its results are looked at before the catalogue's sections.
        for (PickerSection which :
            { PickerSection::searchResults, PickerSection::frequentlyUsed, PickerSection::recommended,
                PickerSection::windowManagement, PickerSection::smartActions, PickerSection::otherActions }) {
            // Both tests are needed: a collapsed section is itself still visible while its
            // container of entries is hidden, and its buttons cannot be clicked.
            PickerSectionWidget &section = sectionOf(picker, which);
            if (!section.isVisible() || !part<QWidget>(section, u"entries."_s + sectionId(which)).isVisible())
                continue;
            for (PickerEntryWidget *entry : section.entries()) {
                if (QAbstractButton *test = entry->testButton())
                    return test;
            }
        }
        return nullptr;
    }
    return nullptr;
}

// Only the painted application rows need a rectangle of their own. For everything else the empty
// optional tells the caller to use the area of the widget itself.
std::optional<QRect> pickerElementRect(ActionPickerView &picker, const QString &name)
{
    if (const std::optional<int> row = applicationRowOf(name); row && openApplicationList(picker))
        return openApplicationList(picker)->rowRect(*row);
    return std::nullopt;
}

// The reverse of pickerElement(): finds the name under which a scenario can reach this widget
// again. A name is given only after a lookup has led back to the right widget, so a recorded step
// acts on the same part when it is played. The two functions must be changed together.
std::optional<QString> pickerElementOf(ActionPickerView &picker, const QWidget &widget)
{
    const PickerEntryWidget *entry = nullptr;
    // Climbs from the widget to the nearest entry around it, the widget itself included, and gives
    // up at the picker.
    for (const QWidget *at = &widget; at && at != &picker && !entry; at = at->parentWidget())
        entry = dynamic_cast<const PickerEntryWidget *>(at);
    if (!entry)
        return std::nullopt;
    // A second copy of the action's entry (the frequently-used list) is named by its list.
    const QString action = rawValue(entry->action());
    // The same action can have two entries at once. The one that entryFor() returns gets the short
    // names "row.<action>" and "card.<action>..."; any other is named through its own object name.
    const bool own = picker.entryFor(entry->action()) == entry;
    const QString entryName = entry->objectName();
    for (const QWidget *at = &widget; at && at != entry; at = at->parentWidget()) {
        // A hit on something inside the select button, such as a label, counts as the button
        // itself.
        if (at == &entry->selectButton()) {
            const QString name = own ? u"row."_s + action : entryName;
            // The name of a copy has two parts only, such as "frequentlyUsed.keyboard_shortcut",
            // which pickerElement() does not resolve. For a copy, finding the entry by its object
            // name is therefore enough.
            return pickerElement(picker, name) == at || (!own && picker.findChild<QWidget *>(name) == entry)
                ? std::optional<QString>(name)
                : std::nullopt;
        }
    }
    // The innermost named part, under the numbered parts that hold it (a row, a step).
    for (const QWidget *at = &widget; at && at != entry; at = at->parentWidget()) {
        if (at->objectName().isEmpty())
            continue;
        QStringList path { at->objectName() };
        for (const QWidget *holder = at->parentWidget(); holder && holder != entry; holder = holder->parentWidget()) {
            const QString name = holder->objectName();
            // Only numbered holders go into the path, as they tell equal parts apart. A delete
            // button inside "step.2" gives "step.2.deleteButton"; a plain holder such as "editor"
            // can be left out, because findChild() searches at every depth.
            if (name.contains(u'.') && name.back().isDigit())
                path.prepend(name);
        }
        const QString name = (own ? u"card."_s + action : entryName) + u'.' + path.join(u'.');
        // If the name leads to a different widget, because an earlier one is called the same, the
        // loop goes on with the next named part further out.
        if (pickerElement(picker, name) == at)
            return name;
    }
    // Reached when no name leads back to a widget on the way, and also when the widget is the
    // entry itself, since both loops stop before it.
    return std::nullopt;
}

namespace {

class ActionPickerScenarioView : public ScenarioView {
public:
    ActionPickerScenarioView(ScenarioContext &ctx, FKey key)
    {
        auto &program = ctx.program();
        m_window.setObjectName(u"studioWindow"_s);
        m_window.resize(330, 800);
        // The presenter works on the program's own profile, usage statistics and executor, so what
        // is chosen in the picker acts on the same state as the rest of the scenario.
        m_picker = new ActionPickerView(std::make_unique<ActionPickerPresenter>(program.keyProfile, program.actionUsage,
                                            program.engine.executor, program.engine.executor, ctx.system.scheduler, key,
                                            PickerSources { .applicationFolders = &ctx.system.applicationFolders }),
            &m_window);
        m_picker->resize(330, 800);
        // Closing only hides the window. The view and its widgets stay alive, so the scenario can
        // still look up parts and take a dump afterwards.
        QObject::connect(
            &m_picker->presenter(), &ActionPickerPresenter::closeRequested, &m_window, [this] { m_window.hide(); });
        // The dump relies on isVisible(), which is false for everything inside a hidden window.
        // Before this call, and again after the picker has closed, the parts that depend on it
        // read as null, false or empty.
        m_window.show();
    }

    QWidget &window() override { return m_window; }

    // The picker's own names take precedence; the general lookup sees only those that
    // pickerElement() does not resolve.
    QWidget *element(const QString &name) override
    {
        if (QWidget *found = pickerElement(*m_picker, name))
            return found;
        return ScenarioView::element(name);
    }

    QRect elementRect(const QString &name, QWidget &widget) override
    {
        if (const std::optional<QRect> rect = pickerElementRect(*m_picker, name))
            return *rect;
        return ScenarioView::elementRect(name, widget);
    }

    // Names what lies under an area of a widget, the counterpart of element() and elementRect().
    std::optional<QString> elementOf(const QWidget &widget, const QRectF &area) override
    {
        // Application rows are only painted, so the widget alone cannot tell them apart; the
        // centre of the area decides. This has to come before pickerElementOf(), which knows
        // nothing of rows. An area that falls on no row goes on to the general cases.
        if (ApplicationListView *list = openApplicationList(*m_picker); list && &widget == list->viewport()) {
            for (int row = 0; row < list->rows().rows().size(); ++row) {
                if (list->rowRect(row).contains(area.center().toPoint()))
                    return u"card.open_application.app.%1"_s.arg(row);
            }
        }
        if (std::optional<QString> name = pickerElementOf(*m_picker, widget))
            return name;
        return ScenarioView::elementOf(widget, area);
    }

    // Reads the picker's present state without changing it. Most values come from the widgets, so
    // the dump shows what a person would see; the key, the search state and the help text of the
    // paused badge come from the presenter.
    QJsonObject dump() override
    {
        ActionPickerView &picker = *m_picker;
        ActionPickerPresenter &presenter = picker.presenter();
        const auto &banner = part<CustomizationBanner>(picker, u"customizationBanner"_s);
        auto &search = part<PickerSearchBar>(picker, u"searchBar"_s);
        auto &searchField = part<QLineEdit>(search, u"searchField"_s);
        const auto &paused = part<ChipButton>(picker, u"pausedBadge"_s);
        const auto &reset = part<ChipButton>(picker, u"resetButton"_s);
        QJsonObject out { { u"key"_s, rawValue(presenter.key()) }, { u"width"_s, picker.width() },
            { u"header"_s,
                QJsonObject { { u"title"_s, part<QLabel>(picker, u"pickerTitle"_s).text() },
                    { u"pausedBadge"_s,
                        paused.isVisible() ? QJsonValue(QJsonObject { { u"symbol"_s, paused.symbol() },
                            { u"text"_s, paused.text() }, { u"help"_s, presenter.header().pausedHelp } })
                                           : QJsonValue(QJsonValue::Null) },
                    { u"keyChip"_s, toJson(part<BadgeWidget>(picker, u"keyChip"_s).badge()) } } },
            { u"banner"_s,
                QJsonObject { { u"firstLine"_s, banner.banner().firstLine },
                    { u"secondLine"_s, banner.banner().secondLine }, { u"dotFilled"_s, banner.banner().dotFilled },
                    { u"firstLineColour"_s, toJson(banner.banner().firstColour) },
                    { u"background"_s, toJson(banner.banner().background) } } },
            { u"search"_s,
                QJsonObject { { u"text"_s, searchField.text() }, { u"focused"_s, searchField.hasFocus() },
                    { u"cursor"_s, searchField.cursorPosition() }, { u"searching"_s, presenter.isSearching() },
                    { u"clearButton"_s, part<ChipButton>(search, u"clearSearchButton"_s).isVisible() },
                    { u"magnifier"_s, toJson(part<SymbolWidget>(search, u"searchSymbol"_s).symbolColour()) },
                    { u"outline"_s, toJson(search.outline()) } } },
            { u"footer"_s,
                QJsonObject { { u"reset"_s,
                    QJsonObject { { u"text"_s, reset.text() }, { u"enabled"_s, reset.isEnabled() },
                        { u"colour"_s, toJson(reset.chipStyle().foreground) } } } } } };

        // The dump holds either "sections" or "results", never both, so the presence of one key
        // tells whether a search was running.
        if (!presenter.isSearching()) {
            QJsonArray sections;
            for (PickerSection which : catalogueSections()) {
                PickerSectionWidget &section = sectionOf(picker, which);
                auto &header = part<SectionHeaderButton>(section, u"sectionHeader."_s + sectionId(which));
                // Whether a section is open is judged by its container of entries. A collapsed
                // section is still listed, with an empty array, even if it has entries.
                const bool expanded = part<QWidget>(section, u"entries."_s + sectionId(which)).isVisible();
                QJsonObject item { { u"id"_s, sectionId(which) }, { u"title"_s, header.text() },
                    { u"expanded"_s, expanded }, { u"chevron"_s, header.chevron() },
                    { u"entries"_s, expanded ? entriesJson(section) : QJsonArray() } };
                if (which == PickerSection::frequentlyUsed) {
                    QJsonArray chips;
                    for (ActionUsageFilter filter : allCases<ActionUsageFilter>()) {
                        auto &chip = part<ChipButton>(section, u"filterChip."_s + rawValue(filter));
                        // The chosen chip is recognised by its text colour alone, so a change of
                        // that colour in the chip's style must be repeated here, or no chip will
                        // be reported as chosen.
                        chips.append(QJsonObject { { u"label"_s, chip.text() },
                            { u"chosen"_s, chip.chipStyle().foreground == palette::mintTeal } });
                    }
                    item.insert(u"chips"_s, chips);
                }
                sections.append(item);
            }
            out.insert(u"sections"_s, sections);
        } else {
            PickerSectionWidget &results = sectionOf(picker, PickerSection::searchResults);
            QJsonObject found { { u"title"_s, part<QLabel>(results, u"resultsTitle"_s).text() },
                { u"count"_s, toJson(part<BadgeWidget>(results, u"resultCount"_s).badge()) },
                { u"entries"_s, entriesJson(results) } };
            // Null while the message for an empty search is hidden, so a test can tell "nothing
            // found" from an entries array that is empty for another reason.
            found.insert(u"empty"_s,
                part<QWidget>(picker, u"emptySearchState"_s).isVisible()
                    ? QJsonValue(QJsonObject { { u"title"_s, part<QLabel>(picker, u"emptyTitle"_s).text() },
                        { u"message"_s, part<QLabel>(picker, u"emptyMessage"_s).text() },
                        { u"clearButton"_s, part<ChipButton>(picker, u"emptyClearSearchButton"_s).text() } })
                    : QJsonValue(QJsonValue::Null));
            out.insert(u"results"_s, found);
        }
        return out;
    }

private:
    // Declared first so that it outlives the cards in the window.
    QWidget m_window;
    // Owned by m_window as its Qt parent and destroyed with it, so it is not deleted here.
    ActionPickerView *m_picker = nullptr;
};

// Constructing this constant hands over the function that adds the view, so no other code in here
// has to call it. Each opening of "actionPicker" builds a fresh view for the key in its arguments.
const ViewRegistry::Registration registration([](ViewRegistry &registry) {
    registry.addView(
        u"actionPicker"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> std::unique_ptr<ScenarioView> {
            const QString keyName = ScenarioContext::requireString(args, u"key"_s);
            const std::optional<FKey> key = fromRaw<FKey>(keyName);
            // A key name that does not parse stops the scenario step with an error that quotes it,
            // before any window is made.
            if (!key)
                throw ScenarioError { u"\"%1\" is no key (write it as \"F5\", \"CapsLock\" …)"_s.arg(keyName) };
            return std::make_unique<ActionPickerScenarioView>(ctx, *key);
        });
});

} // namespace

} // namespace tobrin::scenario
