#include "Tobrin/app/desktop/StudioWindow.h"

#include "Tobrin/app/BackgroundModeManager.h"
#include "Tobrin/app/settings/widgets/BackgroundSettingsSheet.h"
#include "Tobrin/engine/FnKeyModeHelper.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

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
        u"The keyboard studio is not part of this build yet. Use the tray menu or the settings below."_s, this);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    QPalette muted = note->palette();
    muted.setColor(QPalette::WindowText, QColor(150, 150, 160));
    note->setPalette(muted);

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    for (QLabel *label : { heading, subtitle, note }) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }

    auto *settings = new ChipButton(this);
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
    layout->addStretch();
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
