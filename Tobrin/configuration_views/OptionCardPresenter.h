#pragma once

#include "Tobrin/configuration_views/ActionList.h"
#include "Tobrin/configuration_views/ShortcutRecorder.h"
#include "Tobrin/model/ActionChainStep.h"
#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/view_kit/Badge.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>

namespace tobrin {

class ActionPickerPresenter;

// What an option card of the picker shows and what its controls do. A card keeps nothing of its own: it reads the
// key's record through the picker each time and changes it through the picker's edit path.
class OptionCardPresenter {
public:
    // One choice of an option group; `chosen` when it is the stored value.
    struct OptionRow {
        QString label;
        bool chosen;
    };
    // A list of mutually exclusive choices under an upper-case label.
    struct OptionGroup {
        QString label;
        QList<OptionRow> rows;
    };
    // One step of an action chain as its row shows it.
    struct ChainRow {
        QUuid id;
        int position;
        QString symbol;
        QString label;
    };
    enum class ChainAddition : std::uint8_t { shortcut, delay, text };

    // The text the snippet card fills in and shows while a key has none.
    static constexpr QStringView defaultSnippet = u"support@tobrin.app";

    OptionCardPresenter(ActionPickerPresenter &picker, OptionCard card);

    OptionCard card() const { return m_card; }
    // The action the card's header selects.
    static KeyAction actionOf(OptionCard card);
    // Whether the key's action is the card's (the screen-capture card also for its older region name).
    static bool selects(OptionCard card, KeyAction current);
    // The badge beside the card's title: a fixed tag, or the chain's step count; none for most cards.
    static std::optional<Badge> badge(OptionCard card, const ConfiguredAction &config);
    // The address the web-page card stores when the key has none, the one the executor opens by default.
    static QString defaultWebAddress();
    // The chain a first press of the chain card's header stores: Command-C, a 150 ms pause, Command-V.
    static QList<ActionChainStep> defaultChain();
    static ActionChainStep chainStep(ChainAddition addition);

    bool isSelected() const;
    // Spacing of the card's stack, its header's vertical inset and its editor's spacing.
    int stackSpacing() const;
    int headerInset() const;
    int editorSpacing() const;

    // Pressing the header: the card's action, and for the web-page, snippet and chain cards their default content
    // where the key has none. Always stored, also when the card was selected already.
    void tapHeader();

    // The option groups of the screen-capture and force-quit cards; choosing a row stores its value and nothing
    // else. Out-of-range positions do nothing.
    QList<OptionGroup> optionGroups() const;
    void chooseOption(int group, int row);

    // The one text of the web-page and snippet cards: what the field shows, and storing it on every edit exactly
    // as typed, counting no use of the action.
    QString fieldSymbol() const;
    QString fieldPlaceholder() const;
    QString fieldText() const;
    void setFieldText(const QString &text);

    // The explanation of the panel and quick-flip cards.
    QString description() const;

    // The chain card's steps, and deleting (only a position that exists) and appending them.
    QList<ChainRow> chainRows() const;
    bool deleteChainStep(qsizetype index);
    // Deletes the step where it is now; a step already gone is left alone.
    bool deleteChainStep(const QUuid &id);
    void appendChainStep(ChainAddition addition);
    static QString additionTitle(ChainAddition addition);

    // The keyboard-shortcut card's store for the recorder, the key's record: the list reads as the record's
    // playable shortcuts and is written whole (its first entry also as the single shortcut), the playback mode
    // alone; each write goes through the picker's edit path.
    std::unique_ptr<ShortcutStore> shortcutStore();

private:
    ActionPickerPresenter &m_picker;
    OptionCard m_card;
};

} // namespace tobrin
