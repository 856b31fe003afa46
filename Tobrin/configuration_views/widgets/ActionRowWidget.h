#pragma once

#include "Tobrin/configuration_views/widgets/PickerEntryWidget.h"

#include <QAbstractButton>

namespace tobrin {

class TestActionButton;

// The pressable line of an action row or an option card's header: radio, symbol, title with its badge and, while
// searching, the subtitle.
class ActionRowButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Style {
        double verticalInset = 7.0;
        // A card's header takes presses on its drawn content only, not on the empty stretch after it.
        bool hugsContent = false;
        // Rows dim the title of an unselected action; cards keep it white.
        bool titleAlwaysWhite = false;
        // Rows tint their line while selected; a card tints its whole frame instead.
        bool tintsWhenSelected = true;
    };

    explicit ActionRowButton(QWidget *parent = nullptr);
    explicit ActionRowButton(const Style &style, QWidget *parent = nullptr);

    void setEntry(const ActionPickerPresenter::Entry &entry);
    const ActionPickerPresenter::Entry &entry() const { return m_entry; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The size that shows the whole title and subtitle, or the row's full width.
    QSize sizeHintFor(bool hugging) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    Style m_style;
    ActionPickerPresenter::Entry m_entry {};
};

// An action without options: its row, and the test button under it while it is the key's action.
class ActionRowWidget : public PickerEntryWidget {
    Q_OBJECT
public:
    ActionRowWidget(ActionPickerPresenter &presenter, KeyAction action, QWidget *parent = nullptr);

    QAbstractButton *testButton() const override;
    QAbstractButton &selectButton() const override;

protected:
    void showEntry(const ActionPickerPresenter::Entry &entry) override;
    void paintEvent(QPaintEvent *event) override;

private:
    ActionRowButton *m_button = nullptr;
    QWidget *m_testArea = nullptr;
    TestActionButton *m_test = nullptr;
    bool m_selected = false;
};

} // namespace tobrin
