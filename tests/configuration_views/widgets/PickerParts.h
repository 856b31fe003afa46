#pragma once

#include "Tobrin/configuration_views/ActionList.h"
#include "Tobrin/configuration_views/widgets/ActionRowWidget.h"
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

// An option card's header, which selects its action.
inline ActionRowButton &cardHeader(QWidget &card)
{
    return *namedChild<ActionRowButton>(card, QStringLiteral("cardHeader"));
}

// A part of an option card's open editor, found by object name; null while the card has none. A dropped editor
// loses its name at once, so its parts are not found while it waits to be deleted.
template <class T> T *editorPart(QWidget &card, const QString &name)
{
    auto *editor = card.findChild<QWidget *>(QStringLiteral("editor"));
    return editor ? editor->findChild<T *>(name) : nullptr;
}

} // namespace tobrin::test
