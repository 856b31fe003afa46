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
// sight), "<list>.<action>.<part>" and "testButton"; null for any other name or an element not on screen.
QWidget *pickerElement(ActionPickerView &picker, const QString &name);
// Where an element drawn inside another widget lies in that widget (an application row in its list); none for an
// element that is a widget of its own.
std::optional<QRect> pickerElementRect(ActionPickerView &picker, const QString &name);
// The name of the picker's element that is the widget or holds it, inside an entry: "row.<action>" for the row's
// line or the card's header, else "card.<action>.<part>" with the part's numbered holders ("card.action_chain.step.2.
// label", "card.keyboard_shortcut.row.0.keyText"); in the frequently-used copy of an entry, the same under the
// entry's own name ("frequentlyUsed.<action>", "frequentlyUsed.keyboard_shortcut.row.0.badge"). None outside the
// entries.
std::optional<QString> pickerElementOf(ActionPickerView &picker, const QWidget &widget);

} // namespace tobrin::scenario
