#pragma once

#include "Tobrin/configuration_views/ActionList.h"
#include "Tobrin/configuration_views/widgets/PickerSectionWidget.h"
#include "common/NamedChild.h"

#include <QScrollArea>

namespace tobrin::test {

// A section of the action picker and its scrolling list, found by object name as the scenario runner finds them.
inline PickerSectionWidget &pickerSection(QWidget &picker, PickerSection which)
{
    return *namedChild<PickerSectionWidget>(picker, QStringLiteral("section.") + sectionId(which));
}

inline QScrollArea &pickerList(QWidget &picker)
{
    return *namedChild<QScrollArea>(picker, QStringLiteral("actionList"));
}

} // namespace tobrin::test
