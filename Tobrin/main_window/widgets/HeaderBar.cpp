#include "Tobrin/main_window/widgets/HeaderBar.h"

#include "Tobrin/main_window/LogoGeometry.h"
#include "Tobrin/main_window/widgets/ChipStyles.h"
#include "Tobrin/main_window/widgets/MasterSwitchChip.h"
#include "Tobrin/main_window/widgets/ProfileDockWidget.h"
#include "Tobrin/main_window/widgets/TobrinLogoView.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/BadgeWidget.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"
#include "Tobrin/view_kit/widgets/ShownRefresh.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// The window manager draws the title bar above the content here, so no room is kept for buttons over the header.
constexpr int kLeadingInset = 20;
constexpr int kTrailingInset = 20;

QLabel *label(const QString &text, const FontSpec &font, const Srgb &colour, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(paint::uiFont(font));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, paint::qColor(colour));
    l->setPalette(p);
    return l;
}

QWidget *brandBlock(QWidget *parent)
{
    auto *block = new QWidget(parent);
    block->setObjectName(u"brand"_s);
    auto *row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    auto *logo = new TobrinLogoView(LogoGeometry::headerSize, true, block);
    logo->setObjectName(u"logo"_s);
    // The logo's widget carries room for its glow; the visible gap stays 9 points.
    row->setSpacing(9 - logo->glowMargin());
    row->addWidget(logo);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(5);
    titleRow->addWidget(label(u"Tobrin"_s, { 14.0, FontWeight::bold, true }, palette::white, block));
    auto *badge = new BadgeWidget(block);
    badge->setBadge(Badge { .text = u"STUDIO"_s,
        .foreground = palette::mintTeal,
        .background = palette::mintTeal.withOpacity(0.15),
        .font = { 8.0, FontWeight::black },
        .horizontalPadding = 4.0,
        .verticalPadding = 1.5,
        .cornerRadius = 4.0 });
    titleRow->addWidget(badge);
    titleRow->addStretch();
    titles->addStretch();
    titles->addLayout(titleRow);
    titles->addWidget(
        label(u"MacBook Air & Pro"_s, { 10.0, FontWeight::medium }, palette::white.withOpacity(0.45), block));
    titles->addStretch();
    row->addLayout(titles);
    block->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return block;
}

} // namespace

HeaderBar::HeaderBar(ProfileDockPresenter &dock, QuickControlsPresenter &controls, QWidget *parent)
    : QWidget(parent)
    , m_controls(controls)
    , m_dock(new ProfileDockWidget(dock, this))
    , m_master(new MasterSwitchChip(controls, this))
{
    setObjectName(u"header"_s);
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    // The header fits itself to the width it is given (fitToWidth); its layout sets no minimum of its own.
    row->setSizeConstraint(QLayout::SetNoConstraint);
    row->setContentsMargins(kLeadingInset, 4, kTrailingInset, 4);
    row->setSpacing(12);
    row->addWidget(brandBlock(this));
    row->addStretch(1);
    row->addWidget(m_dock);
    row->addStretch(1);
    m_dock->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    auto *controlsRow = new QHBoxLayout;
    controlsRow->setSpacing(6);
    for (const QuickControlsPresenter::Chip &chip : controls.chips()) {
        if (chip.control == QuickControlsPresenter::Control::master) {
            controlsRow->addWidget(m_master);
            continue;
        }
        auto *button = new ChipButton(this);
        button->setObjectName(chip.id);
        m_buttons.insert(chip.id, button);
        controlsRow->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, [this, control = chip.control] {
            switch (control) {
            case QuickControlsPresenter::Control::settings:
            case QuickControlsPresenter::Control::backgroundMode:
                m_controls.openSettings();
                break;
            case QuickControlsPresenter::Control::backlight:
                m_controls.cycleBacklight();
                break;
            case QuickControlsPresenter::Control::sound:
                m_controls.toggleSound();
                break;
            case QuickControlsPresenter::Control::resetProfile:
                m_controls.resetProfile();
                break;
            case QuickControlsPresenter::Control::master:
                break;
            }
        });
    }
    row->addLayout(controlsRow);
    // Off screen, a change waits for the next show.
    connect(&m_controls, &QuickControlsPresenter::changed, new ShownRefresh(*this, [this] { refresh(); }),
        &ShownRefresh::request);
    refresh();
}

void HeaderBar::refresh()
{
    for (const QuickControlsPresenter::Chip &chip : m_controls.chips()) {
        ChipButton *button = m_buttons.value(chip.id);
        if (!button)
            continue;
        button->setSymbol(chip.symbol);
        button->setText(chip.text);
        button->setStyle(quickChipStyle(chip));
        button->setChipToolTip(chip.tooltip);
        button->setEnabled(chip.enabled);
        if (chip.control == QuickControlsPresenter::Control::resetProfile)
            button->setFixedChipSize(QSize(28, 26));
    }
    fitToWidth();
}

void HeaderBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitToWidth();
}

void HeaderBar::fitToWidth()
{
    // Every control stays whole and reachable: where the row would not fit, the chips with the longest texts show
    // their symbols alone, then the dock folds pills into its menu, then the master switch drops its words, and
    // only then does the active profile's name give up what is still missing. Only what changes is set, so the
    // layout requests this raises settle.
    QList<ChipButton *> compacting;
    for (const QString &id : { u"backgroundMode"_s, u"settings"_s, u"backlight"_s }) {
        if (ChipButton *button = m_buttons.value(id))
            compacting.append(button);
    }
    // What stays as it is: the brand block, the other buttons, the spacing and the insets.
    int others = layout()->minimumSize().width() - m_master->sizeHint().width() - m_dock->minimumSizeHint().width();
    for (const ChipButton *button : compacting)
        others -= button->sizeHint().width();
    const int master = m_master->sizeHintWhen(false).width();
    ChipButton::compactToFit(compacting, others + m_dock->sizeHint().width() + master, width());
    int need = others + m_dock->foldedWidth() + master;
    for (const ChipButton *button : compacting)
        need += button->sizeHint().width();
    m_master->setCompact(need > width());
}

void HeaderBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), paint::qColor(palette::barBackground));
    painter.fillRect(QRectF(0, height() - 1, width(), 1), paint::qColor(palette::divider));
}

bool HeaderBar::event(QEvent *event)
{
    // A child's size changed (the dock's pills, a chip's text): the row is fitted again.
    if (event->type() == QEvent::LayoutRequest) {
        const bool handled = QWidget::event(event);
        fitToWidth();
        return handled;
    }
    return QWidget::event(event);
}

} // namespace tobrin
