/*
 * Combines a painted symbol and label with a real switch widget. setCard stores the card for
 * paintEvent and reserves the painted part's width as the layout's left margin, which keeps the
 * switch to the right of the label. A click goes to the presenter as a request for the group, and
 * the card's look changes when setCard is called.
 */
#include "Tobrin/main_window/widgets/GroupSwitchCard.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"
#include "Tobrin/view_kit/widgets/ToggleSwitch.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace tobrin {

namespace {

constexpr double kSymbolSize = 10.0;
constexpr double kSpacing = 5.0;
constexpr double kPadding = 8.0;
constexpr FontSpec kLabelFont { 10.0, FontWeight::bold, true };

} // namespace

GroupSwitchCard::GroupSwitchCard(SettingsRowPresenter &presenter, SettingsRowPresenter::Group group, QWidget *parent)
    : QWidget(parent)
    , m_toggle(new ToggleSwitch(this))
{
    m_toggle->setOnColour(palette::mintTeal);
    m_toggle->setDrawScale(0.68);
    auto *row = new QHBoxLayout(this);
    row->addStretch();
    row->addWidget(m_toggle);
    // The clicked signal comes from the user's clicks and not from setChecked, so a state applied
    // in setCard is not sent back to the presenter. The presenter is captured by reference and
    // must outlive the card.
    connect(m_toggle, &QAbstractButton::clicked, this,
        [&presenter, group](bool on) { presenter.setGroupSwitch(group, on); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void GroupSwitchCard::setCard(const SettingsRowPresenter::GroupCard &card)
{
    m_card = card;
    setObjectName(card.id);
    m_toggle->setObjectName(card.id + QStringLiteral("Switch"));
    if (m_toggle->isChecked() != card.switchOn)
        m_toggle->setChecked(card.switchOn);
    m_toggle->setEnabled(card.switchEnabled);
    setToolTip(plainToolTip(card.tooltip));
    const QFontMetricsF metrics(paint::uiFont(kLabelFont));
    // Mirrors the positions in paintEvent: 8 + 12 + 5 before the label and 5 after it. A label
    // 41.3 wide gives 71.3, rounded up to a margin of 72.
    const double leading = kPadding + kSymbolSize * 1.2 + kSpacing + metrics.horizontalAdvance(card.label) + kSpacing;
    layout()->setContentsMargins(static_cast<int>(std::ceil(leading)), 3, static_cast<int>(kPadding), 3);
    updateGeometry();
    update();
}

void GroupSwitchCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint::roundedCard(painter, QRectF(rect()), 8.0, m_card.fill, m_card.stroke, 1.0);
    const double side = kSymbolSize * 1.2;
    SymbolRegistry::draw(painter, QRectF(kPadding, (height() - side) / 2.0, side, side), m_card.symbol, kSymbolSize,
        paint::qColor(m_card.symbolColour));
    painter.setFont(paint::uiFont(kLabelFont));
    painter.setPen(paint::qColor(m_card.labelColour));
    // The label starts at 8 + 12 + 5 = 25. Its rectangle runs on to the card's right edge, below
    // the switch, and only the margin set in setCard keeps the two apart.
    const double x = kPadding + side + kSpacing;
    paint::text(painter, QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
        m_card.label);
}

} // namespace tobrin
