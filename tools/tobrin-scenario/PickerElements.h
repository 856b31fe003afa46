#pragma once

#include <QRect>
#include <QString>

#include <optional>

class QWidget;

namespace tobrin {
class ActionPickerView;
}

namespace tobrin::scenario {

// The picker's elements by the names the scenario format gives them, wherever the picker stands: "row.<action>",
// "card.<action>.<part>" ("card.open_application.app.<n>" for a row of installed applications, scrolled into
// sight) and "testButton"; null for any other name or an element not on screen.
QWidget *pickerElement(ActionPickerView &picker, const QString &name);
// Where an element drawn inside another widget lies in that widget (an application row in its list); none for an
// element that is a widget of its own.
std::optional<QRect> pickerElementRect(ActionPickerView &picker, const QString &name);

} // namespace tobrin::scenario
