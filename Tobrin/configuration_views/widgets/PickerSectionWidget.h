#pragma once

#include "Tobrin/configuration_views/ActionPickerPresenter.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace tobrin {

class BadgeWidget;
class ChipButton;
class PickerEntryWidget;

// Makes the widget of one entry: a row, or the option card of an action that takes options.
using PickerEntryFactory
    = std::function<PickerEntryWidget *(ActionPickerPresenter &, const ActionPickerPresenter::Entry &, QWidget *)>;

// A section's title and chevron; its whole area toggles the section.
class SectionHeaderButton : public QAbstractButton {
    Q_OBJECT
public:
    // `compact`: the chevron follows the title instead of standing at the far end.
    SectionHeaderButton(bool compact, QWidget *parent = nullptr);

    void setChevron(const QString &symbol);
    const QString &chevron() const { return m_chevron; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_compact;
    QString m_chevron;
};

// One list of the picker: a section of the catalogue with its header and entries, or the search results. Entries
// are kept per action while the list shows them and only reordered, so nothing being typed in is rebuilt. Its parts
// are named after its id: "sectionHeader.<id>" (or "resultsTitle" and "resultCount" for the search results),
// "filterChip.<filter>" and "entries.<id>".
class PickerSectionWidget : public QWidget {
    Q_OBJECT
public:
    PickerSectionWidget(
        ActionPickerPresenter &presenter, PickerSection section, PickerEntryFactory factory, QWidget *parent = nullptr);

    PickerSection section() const { return m_section; }
    void apply(const ActionPickerPresenter::Section &section);
    void applyResults(const ActionPickerPresenter::SearchResults &results);

    // The entries shown now, in order.
    const std::vector<PickerEntryWidget *> &entries() const { return m_order; }
    PickerEntryWidget *entry(KeyAction action) const;

private:
    ChipButton *filterChip(ActionUsageFilter filter) const;
    void setEntries(const QList<ActionPickerPresenter::Entry> &entries);

    ActionPickerPresenter &m_presenter;
    PickerSection m_section;
    PickerEntryFactory m_factory;
    SectionHeaderButton *m_header = nullptr;
    QLabel *m_title = nullptr;
    BadgeWidget *m_count = nullptr;
    std::vector<ChipButton *> m_chips;
    QWidget *m_entryArea = nullptr;
    QVBoxLayout *m_entryLayout = nullptr;
    std::map<KeyAction, PickerEntryWidget *> m_pool;
    std::vector<PickerEntryWidget *> m_order;
};

} // namespace tobrin
