#pragma once

#include <QString>

class QWidget;

namespace tobrin {
class ActionPickerView;
}

namespace tobrin::scenario {

// The picker's elements by the names the scenario format gives them, wherever the picker stands: "row.<action>",
// "card.<action>.<part>" and "testButton"; null for any other name or an element not on screen.
QWidget *pickerElement(ActionPickerView &picker, const QString &name);

} // namespace tobrin::scenario
