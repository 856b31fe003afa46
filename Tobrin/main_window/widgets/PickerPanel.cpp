#include "Tobrin/main_window/widgets/PickerPanel.h"

#include "Tobrin/configuration_views/ActionPickerPresenter.h"
#include "Tobrin/configuration_views/InstalledApplicationChooser.h"
#include "Tobrin/configuration_views/widgets/ActionPickerView.h"
#include "Tobrin/main_window/MainContentPresenter.h"
#include "Tobrin/platform/Scheduler.h"

#include <QVBoxLayout>

namespace tobrin {

PickerPanel::PickerPanel(MainContentPresenter &content, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("pickerPanel"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(&m_content.selection(), &KeySelection::changed, this, &PickerPanel::follow);
    follow();
}

// The picker's cards hold the chooser until they go.
PickerPanel::~PickerPanel() { delete m_picker.data(); }

void PickerPanel::follow()
{
    const auto key = m_content.selection().key();
    if (!key) {
        delete m_picker.data();
        m_chooser.reset();
        return;
    }
    if (m_picker) {
        m_picker->setKey(*key);
        return;
    }
    const MainWindowServices &s = m_content.services();
    m_chooser = std::make_unique<InstalledApplicationChooser>(s.profile, s.applicationFolders, s.scheduler, *key);
    m_picker = new ActionPickerView(
        s.profile, s.usage, s.executor, s.scheduler, *key, this, PickerCardSources { .applications = m_chooser.get() });
    m_picker->presenter().setKeyReader(s.keyReader);
    m_picker->presenter().setKeyGrabs(s.keyGrabs);
    // The close button is pressed inside the picker, which goes once that press is over.
    connect(&m_picker->presenter(), &ActionPickerPresenter::closeRequested, this, [this] {
        m_content.services().scheduler.nextTurn([self = QPointer<PickerPanel>(this)] {
            if (self)
                self->m_content.selection().clear();
        });
    });
    m_layout->addWidget(m_picker);
}

} // namespace tobrin
