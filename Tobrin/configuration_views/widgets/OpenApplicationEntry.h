#pragma once

#include "Tobrin/configuration_views/widgets/PickerEntryWidget.h"

namespace tobrin {

class OpenApplicationCard;
class TestActionButton;

// The open-application card as an entry of the picker's lists. The card draws its own header and editor; the
// entry gives it the picker's test button and tells it when the picker searches. Every copy of the card in the
// picker shares the picker's one chooser, so its list, search text and scan are the same wherever it shows.
class OpenApplicationEntry : public PickerEntryWidget {
    Q_OBJECT
public:
    // Only for a picker with a chooser of installed applications.
    OpenApplicationEntry(ActionPickerPresenter &presenter, QWidget *parent);

    QAbstractButton *testButton() const override;
    QAbstractButton &selectButton() const override;

protected:
    void showEntry(const ActionPickerPresenter::Entry &entry) override;

private:
    OpenApplicationCard *m_card = nullptr;
    TestActionButton *m_test = nullptr;
};

} // namespace tobrin
