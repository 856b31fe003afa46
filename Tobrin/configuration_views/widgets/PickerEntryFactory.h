#pragma once

#include "Tobrin/configuration_views/ActionPickerPresenter.h"

class QWidget;

namespace tobrin {

class PickerEntryWidget;

// The widget for an entry of the picker's lists: the option card of an action that takes options, a row for
// every other action (also for a card whose source the picker lacks).
PickerEntryWidget *makePickerEntry(
    ActionPickerPresenter &presenter, const ActionPickerPresenter::Entry &entry, QWidget *parent);

} // namespace tobrin
