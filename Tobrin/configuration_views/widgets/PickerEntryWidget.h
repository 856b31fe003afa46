#pragma once

#include "Tobrin/configuration_views/ActionPickerPresenter.h"

#include <QAbstractButton>
#include <QWidget>

namespace tobrin {

// One entry of the picker's lists, a row or an option card, made once for its action and list and kept while the
// list shows that action; apply() brings it up to date in place, so a field being typed in keeps its focus.
class PickerEntryWidget : public QWidget {
    Q_OBJECT
public:
    PickerEntryWidget(ActionPickerPresenter &presenter, KeyAction action, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_presenter(presenter)
        , m_action(action)
    {
    }

    KeyAction action() const { return m_action; }
    // What the entry shows now.
    const ActionPickerPresenter::Entry &shown() const { return m_shown; }
    void apply(const ActionPickerPresenter::Entry &entry)
    {
        m_shown = entry;
        showEntry(entry);
    }
    // The test button while the entry shows one, else null.
    virtual QAbstractButton *testButton() const = 0;
    // What a press selects the action with: the row's line or the card's header.
    virtual QAbstractButton &selectButton() const = 0;

protected:
    virtual void showEntry(const ActionPickerPresenter::Entry &entry) = 0;

    ActionPickerPresenter &m_presenter;
    KeyAction m_action;
    ActionPickerPresenter::Entry m_shown {};
};

} // namespace tobrin
