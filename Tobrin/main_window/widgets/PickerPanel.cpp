/*
 * Keeps a picker in step with the selected key: follow runs once at construction and on each
 * change of the selection, and creates, retargets or deletes the view.
 */
#include "Tobrin/main_window/widgets/PickerPanel.h"

#include "Tobrin/configuration_views/ActionPickerPresenter.h"
#include "Tobrin/configuration_views/widgets/ActionPickerView.h"
#include "Tobrin/main_window/PickerFactory.h"
#include "Tobrin/studio_keyboard/KeySelection.h"

#include <QVBoxLayout>

namespace tobrin {

PickerPanel::PickerPanel(KeySelection &selection, PickerFactory &pickers, QWidget *parent)
    : QWidget(parent)
    , m_selection(selection)
    , m_pickers(pickers)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("pickerPanel"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(&m_selection, &KeySelection::changed, this, &PickerPanel::follow);
    follow();
}

// Deleted here while the panel's members still exist; left to QWidget's destructor, the child
// would go after them.
PickerPanel::~PickerPanel() { delete m_picker.data(); }

void PickerPanel::follow()
{
    const auto key = m_selection.key();
    if (!key) {
        // The QPointer clears itself, so the next key builds a new view, and deleting null is
        // harmless.
        delete m_picker.data();
        return;
    }
    if (m_picker) {
        m_picker->setKey(*key);
        return;
    }
    m_picker = new ActionPickerView(m_pickers.makePicker(*key), this);
    m_layout->addWidget(m_picker);
}

} // namespace tobrin
