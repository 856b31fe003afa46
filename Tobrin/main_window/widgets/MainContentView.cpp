#include "Tobrin/main_window/widgets/MainContentView.h"

#include "Tobrin/app/settings/BackgroundSettingsPresenter.h"
#include "Tobrin/app/settings/widgets/BackgroundSettingsSheet.h"
#include "Tobrin/main_window/AddAppSheetPresenter.h"
#include "Tobrin/main_window/MainContentPresenter.h"
#include "Tobrin/main_window/StudioPresenters.h"
#include "Tobrin/main_window/widgets/AddAppSheet.h"
#include "Tobrin/main_window/widgets/FooterBar.h"
#include "Tobrin/main_window/widgets/HeaderBar.h"
#include "Tobrin/main_window/widgets/PermissionBanner.h"
#include "Tobrin/main_window/widgets/PickerPanel.h"
#include "Tobrin/main_window/widgets/SettingsRowWidget.h"
#include "Tobrin/main_window/widgets/StatusSectionWidget.h"
#include "Tobrin/studio_keyboard/widgets/MacBookAirKeyboardView.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/FocusHome.h"
#include "Tobrin/view_kit/widgets/FocusInSight.h"
#include "Tobrin/view_kit/widgets/FocusRing.h"
#include "Tobrin/view_kit/widgets/Painting.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

QWidget *filled(QWidget *widget, const Srgb &colour)
{
    widget->setAutoFillBackground(true);
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, paint::qColor(colour));
    widget->setPalette(p);
    return widget;
}

} // namespace

MainContentView::MainContentView(StudioPresenters &presenters, const KeyboardFactory &keyboard, QWidget *parent)
    : QWidget(parent)
    , m_presenters(presenters)
    , m_content(presenters.content())
{
    setObjectName(u"mainContent"_s);
    setMinimumSize(MainContentPresenter::minimumSize);
    filled(this, palette::studioBackground);

    auto *mainColumn = new QWidget(this);
    mainColumn->setObjectName(u"mainColumn"_s);
    mainColumn->setMinimumWidth(MainContentPresenter::mainColumnMinimumWidth);
    auto *column = new QVBoxLayout(mainColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new HeaderBar(m_presenters.dock(), m_presenters.quickControls(), mainColumn));
    m_banner = new PermissionBanner(m_presenters.settingsRow(), mainColumn);
    column->addWidget(m_banner);
    column->addSpacing(12);
    column->addStretch(1);

    auto *studio = new QVBoxLayout;
    studio->setContentsMargins(28, 8, 28, 8);
    studio->setSpacing(14);
    studio->addWidget(new SettingsRowWidget(m_presenters.settingsRow(), mainColumn));
    QWidget *drawn
        = keyboard ? keyboard(m_content, mainColumn) : new MacBookAirKeyboardView(m_presenters.keyboard(), mainColumn);
    drawn->setObjectName(u"keyboard"_s);
    drawn->setMaximumWidth(MainContentPresenter::keyboardMaximumWidth);
    // Centred in a column wider than its greatest width, as the rows under it are.
    studio->addWidget(drawn, 0, Qt::AlignHCenter);
    studio->addWidget(new StatusSectionWidget(m_presenters.status(), mainColumn));
    column->addLayout(studio);

    column->addStretch(1);
    column->addSpacing(12);
    column->addWidget(new FooterBar(m_presenters.footer(), mainColumn));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(mainColumn, 1);
    m_divider = filled(new QWidget(this), palette::divider);
    m_divider->setFixedWidth(1);
    row->addWidget(m_divider);
    m_sidePanel = new PickerPanel(m_presenters.content().selection(), m_presenters, this);
    row->addWidget(m_sidePanel);

    // Typing in the window reaches the drawn keyboard, never a control the user did not choose.
    new FocusHome(*drawn);
    new FocusRing(*this, *drawn);
    new FocusInSight(*this);

    connect(&m_content.selection(), &KeySelection::changed, this, &MainContentView::updateSelection);
    connect(&m_content, &MainContentPresenter::permissionBannerChanged, this, &MainContentView::updateBanner);
    connect(&m_content, &MainContentPresenter::showBackgroundSettingsChanged, this,
        &MainContentView::updateBackgroundSettings);
    connect(&m_content, &MainContentPresenter::showAddAppSheetChanged, this, &MainContentView::updateAddAppSheet);
    updateSelection();
    updateBanner();
}

MainContentView::~MainContentView() = default;

void MainContentView::updateSelection()
{
    const auto key = m_content.selection().key();
    m_divider->setVisible(key.has_value());
    m_sidePanel->setVisible(key.has_value());
}

void MainContentView::updateBanner() { m_banner->setVisible(m_content.showsPermissionBanner()); }

void MainContentView::updateBackgroundSettings(bool shown)
{
    if (!shown) {
        if (m_settingsSheet)
            m_settingsSheet->close();
        return;
    }
    if (m_settingsSheet)
        return;
    finishPickerEditing();
    m_settingsSheet = new BackgroundSettingsSheet(m_presenters.makeBackgroundSettings(), this);
    // Closing discards the sheet, so the next one starts afresh.
    m_settingsSheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_settingsSheet, &QDialog::finished, this, [this] { m_content.setShowBackgroundSettings(false); });
    m_settingsSheet->open();
}

void MainContentView::finishPickerEditing()
{
    // Keys typed in a sheet are the sheet's: a recording behind it would take them as the key's shortcut.
    if (ActionPickerView *picker = m_sidePanel->picker())
        picker->finishEditing();
}

void MainContentView::updateAddAppSheet(bool shown)
{
    if (!shown) {
        if (m_addAppSheet)
            m_addAppSheet->close();
        return;
    }
    if (m_addAppSheet)
        return;
    finishPickerEditing();
    // The sheet scans the installed applications off the main thread each time it opens.
    m_addAppSheet = AddAppSheet::present(this, m_presenters.makeAddAppSheet());
    connect(m_addAppSheet, &QDialog::finished, this, [this] { m_content.setShowAddAppSheet(false); });
}

void MainContentView::mousePressEvent(QMouseEvent *event)
{
    m_pressAt.reset();
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Kept, so the moves of this press come here.
    m_pressAt = event->position().toPoint();
    event->accept();
}

void MainContentView::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging an empty part of the window moves it. The window manager is asked only once the pointer has moved
    // with the button held: asked on the press, it may start a move after a quick click has already ended and
    // carry the window along with the pointer.
    if (m_pressAt && (event->buttons() & Qt::LeftButton) != 0
        && (event->position().toPoint() - *m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_pressAt.reset();
        if (QWindow *handle = window()->windowHandle())
            handle->startSystemMove();
    }
    QWidget::mouseMoveEvent(event);
}

} // namespace tobrin
