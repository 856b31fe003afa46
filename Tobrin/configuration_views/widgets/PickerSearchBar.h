#pragma once

#include "Tobrin/configuration_views/ActionPickerPresenter.h"

#include <QWidget>

class QLineEdit;

namespace tobrin {

class ChipButton;
class SymbolWidget;

// The picker's search bar: a magnifying glass, the text field and a clear button. The field is never rebuilt;
// its text is set from the presenter only when it differs, so typing keeps focus, cursor and selection. Its parts
// are "searchSymbol", "searchField" and "clearSearchButton".
class PickerSearchBar : public QWidget {
    Q_OBJECT
public:
    explicit PickerSearchBar(ActionPickerPresenter &presenter, QWidget *parent = nullptr);

    void apply(const ActionPickerPresenter::SearchBar &bar);
    const Srgb &outline() const { return m_outline; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ActionPickerPresenter &m_presenter;
    SymbolWidget *m_magnifier = nullptr;
    QLineEdit *m_field = nullptr;
    ChipButton *m_clear = nullptr;
    Srgb m_outline;
};

} // namespace tobrin
