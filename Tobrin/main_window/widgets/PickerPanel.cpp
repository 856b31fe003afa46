#include "Tobrin/main_window/widgets/PickerPanel.h"

#include "Tobrin/configuration_views/ActionPickerPresenter.h"
#include "Tobrin/configuration_views/widgets/ActionPickerView.h"
#include "Tobrin/main_window/MainContentPresenter.h"
#include "Tobrin/main_window/StudioPresenters.h"

#include <QVBoxLayout>

namespace tobrin {

PickerPanel::PickerPanel(StudioPresenters &presenters, QWidget *parent)
    : QWidget(parent)
    , m_presenters(presenters)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("pickerPanel"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(&m_presenters.content().selection(), &KeySelection::changed, this, &PickerPanel::follow);
    follow();
}

PickerPanel::~PickerPanel() { delete m_picker.data(); }

void PickerPanel::follow()
{
    const auto key = m_presenters.content().selection().key();
    if (!key) {
        delete m_picker.data();
        return;
    }
    if (m_picker) {
        m_picker->setKey(*key);
        return;
    }
    m_picker = new ActionPickerView(m_presenters.makePicker(*key), this);
    m_layout->addWidget(m_picker);
}

} // namespace tobrin
