#include "Tobrin/main_window/widgets/MainContentView.h"

#include "Tobrin/app/settings/widgets/BackgroundSettingsSheet.h"
#include "Tobrin/main_window/FooterPresenter.h"
#include "Tobrin/main_window/MainContentPresenter.h"
#include "Tobrin/main_window/ProfileDockPresenter.h"
#include "Tobrin/main_window/QuickControlsPresenter.h"
#include "Tobrin/main_window/SettingsRowPresenter.h"
#include "Tobrin/main_window/StatusSectionPresenter.h"
#include "Tobrin/main_window/widgets/FooterBar.h"
#include "Tobrin/main_window/widgets/HeaderBar.h"
#include "Tobrin/main_window/widgets/PermissionBanner.h"
#include "Tobrin/main_window/widgets/PickerPanel.h"
#include "Tobrin/main_window/widgets/SettingsRowWidget.h"
#include "Tobrin/main_window/widgets/StatusSectionWidget.h"
#include "Tobrin/studio_keyboard/KeyboardModel.h"
#include "Tobrin/studio_keyboard/widgets/MacBookAirKeyboardView.h"
#include "Tobrin/view_kit/Palette.h"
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

MainContentView::MainContentView(
    const MainWindowServices &services, KeyboardTactileEngine &tactile, Parts parts, QWidget *parent)
    : QWidget(parent)
    , m_content(std::make_unique<MainContentPresenter>(services))
    , m_dockPresenter(std::make_unique<ProfileDockPresenter>(services.profile, *m_content))
    , m_controlsPresenter(std::make_unique<QuickControlsPresenter>(
          services.profile, services.interception, services.fnHelper, services.bgManager, tactile, *m_content))
    , m_settingsPresenter(std::make_unique<SettingsRowPresenter>(
          services.profile, services.fnHelper, services.accessibility, *m_content))
    , m_statusPresenter(
          std::make_unique<StatusSectionPresenter>(services.profile, services.interception, services.statusLine))
    , m_footerPresenter(std::make_unique<FooterPresenter>(
          services.batteryHelper, services.bgManager, *m_content, services.workspace, services.statusLine))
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
    m_header = new HeaderBar(*m_dockPresenter, *m_controlsPresenter, mainColumn);
    column->addWidget(m_header);
    m_banner = new PermissionBanner(*m_settingsPresenter, mainColumn);
    column->addWidget(m_banner);
    column->addSpacing(12);
    column->addStretch(1);

    auto *studio = new QVBoxLayout;
    studio->setContentsMargins(28, 8, 28, 8);
    studio->setSpacing(14);
    m_settingsRow = new SettingsRowWidget(*m_settingsPresenter, mainColumn);
    studio->addWidget(m_settingsRow);
    m_keyboard = parts.keyboard ? parts.keyboard(*m_content, mainColumn) : makeDrawnKeyboard(tactile, mainColumn);
    m_keyboard->setObjectName(u"keyboard"_s);
    m_keyboard->setMaximumWidth(MainContentPresenter::keyboardMaximumWidth);
    // Centred in a column wider than its greatest width, as the rows under it are.
    studio->addWidget(m_keyboard, 0, Qt::AlignHCenter);
    m_status = new StatusSectionWidget(*m_statusPresenter, mainColumn);
    studio->addWidget(m_status);
    column->addLayout(studio);

    column->addStretch(1);
    column->addSpacing(12);
    m_footer = new FooterBar(*m_footerPresenter, mainColumn);
    column->addWidget(m_footer);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(mainColumn, 1);
    m_divider = filled(new QWidget(this), palette::divider);
    m_divider->setFixedWidth(1);
    row->addWidget(m_divider);
    m_sidePanel = new PickerPanel(*m_content, this);
    row->addWidget(m_sidePanel);
    m_addAppSheetFactory = std::move(parts.addAppSheet);

    connect(&m_content->selection(), &KeySelection::changed, this, &MainContentView::updateSelection);
    connect(m_content.get(), &MainContentPresenter::permissionBannerChanged, this, &MainContentView::updateBanner);
    connect(m_content.get(), &MainContentPresenter::showBackgroundSettingsChanged, this,
        &MainContentView::updateBackgroundSettings);
    connect(m_content.get(), &MainContentPresenter::showAddAppSheetChanged, this, &MainContentView::updateAddAppSheet);
    updateSelection();
    updateBanner();
}

MainContentView::~MainContentView() = default;

QWidget *MainContentView::makeDrawnKeyboard(KeyboardTactileEngine &tactile, QWidget *parent)
{
    auto *model = new KeyboardModel(m_content->services().profile, tactile, m_content->selection());
    auto *view = new MacBookAirKeyboardView(*model, parent);
    model->setParent(view);
    return view;
}

void MainContentView::updateSelection()
{
    const auto key = m_content->selection().key();
    m_divider->setVisible(key.has_value());
    m_sidePanel->setVisible(key.has_value());
}

void MainContentView::updateBanner() { m_banner->setVisible(m_content->showsPermissionBanner()); }

void MainContentView::updateBackgroundSettings(bool shown)
{
    if (!shown) {
        if (m_settingsSheet)
            m_settingsSheet->close();
        return;
    }
    if (m_settingsSheet)
        return;
    const MainWindowServices &s = m_content->services();
    m_settingsSheet = new BackgroundSettingsSheet(s.profile, s.bgManager, s.fnHelper, this);
    // Closing discards the sheet, so the next one starts afresh.
    m_settingsSheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_settingsSheet, &QDialog::finished, this, [this] { m_content->setShowBackgroundSettings(false); });
    m_settingsSheet->open();
}

void MainContentView::updateAddAppSheet(bool shown)
{
    if (!shown) {
        if (m_addAppSheet)
            m_addAppSheet->close();
        return;
    }
    if (m_addAppSheet || !m_addAppSheetFactory)
        return;
    m_addAppSheet = m_addAppSheetFactory(this);
    if (!m_addAppSheet) {
        m_content->setShowAddAppSheet(false);
        return;
    }
    m_addAppSheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_addAppSheet, &QDialog::finished, this, [this] { m_content->setShowAddAppSheet(false); });
    m_addAppSheet->open();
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
