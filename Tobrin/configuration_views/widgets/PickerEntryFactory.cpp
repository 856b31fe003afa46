#include "Tobrin/configuration_views/widgets/PickerEntryFactory.h"

#include "Tobrin/configuration_views/widgets/ActionRowWidget.h"

namespace tobrin {

PickerEntryWidget *makePickerEntry(
    ActionPickerPresenter &presenter, const ActionPickerPresenter::Entry &entry, QWidget *parent)
{
    // Actions whose option cards are not built yet are listed as plain rows.
    return new ActionRowWidget(presenter, entry.action, parent);
}

} // namespace tobrin
