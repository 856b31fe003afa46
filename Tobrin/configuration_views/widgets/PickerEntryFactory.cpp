/*
 * Chooses the widget class for a picker entry from its card kind and hands it over with the given
 * parent. Option cards each get a presenter of their own from makeOptionCard(), while the
 * open-application entry obtains its card presenter itself. Kinds that return no card leave the
 * switch and end in the plain row. The class is settled here: a later apply() updates the widget
 * but can't turn it into another kind.
 */
#include "Tobrin/configuration_views/widgets/PickerEntryFactory.h"

#include "Tobrin/configuration_views/widgets/ActionChainCard.h"
#include "Tobrin/configuration_views/widgets/ActionRowWidget.h"
#include "Tobrin/configuration_views/widgets/KeyboardShortcutCard.h"
#include "Tobrin/configuration_views/widgets/OpenApplicationEntry.h"
#include "Tobrin/configuration_views/widgets/OptionGroupCard.h"
#include "Tobrin/configuration_views/widgets/PanelCard.h"
#include "Tobrin/configuration_views/widgets/TextFieldCard.h"

namespace tobrin {

PickerEntryWidget *makePickerEntry(
    ActionPickerPresenter &presenter, const ActionPickerPresenter::Entry &entry, QWidget *parent)
{
    switch (entry.card) {
    case OptionCard::screenCapture:
    case OptionCard::forceQuit:
        return new OptionGroupCard(presenter, entry.action, presenter.makeOptionCard(entry.card), parent);
    case OptionCard::openWebURL:
    case OptionCard::textSnippet:
        return new TextFieldCard(presenter, entry.action, presenter.makeOptionCard(entry.card), parent);
    case OptionCard::clipboardHistory:
    case OptionCard::quickAppFlip:
    case OptionCard::floatingScratchpad:
        return new PanelCard(presenter, entry.action, presenter.makeOptionCard(entry.card), parent);
    case OptionCard::actionChain:
        return new ActionChainCard(presenter, entry.action, presenter.makeOptionCard(entry.card), parent);
    case OptionCard::openApplication:
        // Without a chooser of applications the entry can't be built, so this case breaks out to
        // the plain row and the action can still be listed.
        if (presenter.applications())
            return new OpenApplicationEntry(presenter, parent);
        break;
    case OptionCard::keyboardShortcut:
        return new KeyboardShortcutCard(presenter, entry.action, presenter.makeOptionCard(entry.card), parent);
    // Listed by name with no default label, so compilers that check enum switches can report a
    // newly added kind.
    case OptionCard::none:
        break;
    }
    return new ActionRowWidget(presenter, entry.action, parent);
}

} // namespace tobrin
