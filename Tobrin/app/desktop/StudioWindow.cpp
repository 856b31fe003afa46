#include "Tobrin/app/desktop/StudioWindow.h"

#include "Tobrin/app/BackgroundModeManager.h"
#include "Tobrin/app/settings/widgets/BackgroundSettingsSheet.h"
#include "Tobrin/configuration_views/widgets/ActionPickerView.h"
#include "Tobrin/engine/FnKeyModeHelper.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

namespace {

// The keys the studio offers for binding, in the order of the drawn keyboard's rows.
constexpr FKey kStudioKeys[] = { FKey::f1, FKey::f2, FKey::f3, FKey::f4, FKey::f5, FKey::f6, FKey::f7, FKey::f8,
    FKey::f9, FKey::f10, FKey::f11, FKey::f12, FKey::capsLock, FKey::fnGlobe, FKey::rightCommand, FKey::rightOption };

ChipButton::Style keyStyle(bool selected)
{
    return ChipButton::Style { .font = { 11.0, FontWeight::bold },
        .symbolSize = 0.0,
        .foreground = selected ? palette::black : palette::white.withOpacity(0.8),
        .fill = selected ? palette::mintTeal : palette::white.withOpacity(0.06),
        .stroke = palette::white.withOpacity(0.08),
        .strokeWidth = 1.0,
        .cornerRadius = 6.0,
        .horizontalPadding = 8.0,
        .verticalPadding = 5.0 };
}

} // namespace

StudioWindow::StudioWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(sceneId.toString());
    setWindowTitle(title.toString());
    resize(defaultSize);
    // The studio's dark background, sRGB (0.09, 0.09, 0.11).
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgbF(0.09f, 0.09f, 0.11f));
    colours.setColor(QPalette::WindowText, QColor(235, 235, 240));
    setPalette(colours);

    auto *heading = new QLabel(u"Tobrin"_s, this);
    QFont large = heading->font();
    large.setPointSizeF(large.pointSizeF() * 2.4);
    large.setBold(true);
    heading->setFont(large);
    auto *subtitle = new QLabel(u"MacBook Air Keyboard Studio"_s, this);
    auto *note = new QLabel(
        u"The drawn keyboard is not part of this build yet. Choose a key below to bind it, or use the tray menu or "
        u"the settings below."_s,
        this);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    QPalette muted = note->palette();
    muted.setColor(QPalette::WindowText, QColor(150, 150, 160));
    note->setPalette(muted);

    auto *placeholder = new QWidget(this);
    auto *layout = new QVBoxLayout(placeholder);
    layout->addStretch();
    for (QLabel *label : { heading, subtitle, note }) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }

    auto *settings = new ChipButton(placeholder);
    settings->setObjectName(u"settingsButton"_s);
    settings->setSymbol(u"gearshape.fill"_s);
    settings->setText(u"Settings"_s);
    settings->setStyle(ChipButton::Style { .font = { 12.0, FontWeight::bold },
        .symbolSize = 13.0,
        .foreground = palette::white.withOpacity(0.85),
        .fill = palette::white.withOpacity(0.06),
        .stroke = palette::white.withOpacity(0.08),
        .strokeWidth = 1.0,
        .cornerRadius = 8.0,
        .horizontalPadding = 14.0,
        .verticalPadding = 7.0 });
    connect(settings, &QAbstractButton::clicked, this, [this] { openBackgroundSettings(); });
    layout->addSpacing(16);
    layout->addWidget(settings, 0, Qt::AlignHCenter);

    m_keyRow = new QHBoxLayout;
    m_keyRow->setSpacing(4);
    layout->addSpacing(24);
    layout->addLayout(m_keyRow);
    layout->addStretch();

    m_columns = new QHBoxLayout(this);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(0);
    m_columns->addWidget(placeholder, 1);
}

void StudioWindow::offerActionPicker(ActionExecuting &executor, Scheduler &scheduler)
{
    if (m_executor)
        return;
    m_executor = &executor;
    m_scheduler = &scheduler;
    m_keyRow->addStretch();
    for (FKey key : kStudioKeys) {
        auto *button = new ChipButton(this);
        button->setObjectName(u"key."_s + rawValue(key));
        button->setText(isFunctionRowKey(key) ? rawValue(key) : defaultLabel(key));
        button->setStyle(keyStyle(false));
        button->setToolTip(displayName(key).toHtmlEscaped());
        connect(button, &QAbstractButton::clicked, this,
            [this, key] { selectKey(m_selectedKey == key ? std::nullopt : std::optional<FKey>(key)); });
        m_keyButtons.emplace_back(key, button);
        m_keyRow->addWidget(button);
    }
    m_keyRow->addStretch();
}

void StudioWindow::selectKey(std::optional<FKey> key)
{
    m_selectedKey = key;
    for (const auto &[which, button] : m_keyButtons)
        button->setStyle(keyStyle(which == key));
    if (!key || !m_executor) {
        // Closing discards the picker's state; the next one starts afresh.
        delete m_picker.data();
        return;
    }
    if (m_picker) {
        m_picker->setKey(*key);
        return;
    }
    m_picker = new ActionPickerView(
        KeyProfile::shared(), ActionUsageTracker::shared(), *m_executor, *m_scheduler, *key, this);
    // The close button is pressed inside the picker, which goes once that press is over.
    connect(&m_picker->presenter(), &ActionPickerPresenter::closeRequested, this, [this] {
        m_scheduler->nextTurn([self = QPointer<StudioWindow>(this)] {
            if (self)
                self->selectKey(std::nullopt);
        });
    });
    m_columns->addWidget(m_picker);
    m_picker->show();
}

BackgroundSettingsSheet *StudioWindow::openBackgroundSettings()
{
    if (m_settingsSheet)
        return m_settingsSheet;
    m_settingsSheet = new BackgroundSettingsSheet(
        KeyProfile::shared(), BackgroundModeManager::shared(), FnKeyModeHelper::shared(), this);
    // Closing discards the sheet, so the next one starts afresh.
    m_settingsSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_settingsSheet->open();
    return m_settingsSheet;
}

} // namespace tobrin::desktop
