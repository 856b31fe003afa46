#pragma once

#include "Tobrin/configuration_views/ActionPickerPresenter.h"

class QWidget;

namespace tobrin {

class InstalledApplicationChooser;
class PickerEntryWidget;

// What some option cards need beyond the picker; a card whose source is missing is listed as a plain row.
struct PickerCardSources {
    // The picker's chooser of installed applications, shared by every copy of the open-application card.
    InstalledApplicationChooser *applications = nullptr;
};

// The widget for an entry of the picker's lists: the option card of an action that takes options, a row for
// every other action.
PickerEntryWidget *makePickerEntry(ActionPickerPresenter &presenter, const ActionPickerPresenter::Entry &entry,
    const PickerCardSources &sources, QWidget *parent);

} // namespace tobrin
