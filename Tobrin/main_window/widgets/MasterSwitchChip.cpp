/*
 * Draws a status dot and words by hand and leaves only the switch to a child widget. A click on
 * the switch goes to the presenter; the presenter's changed signal leads back to refresh, which
 * copies the state that paintEvent then draws. The layout's left margin and the painting measure
 * with the same constants and font, and must keep doing so, or the words would run under the
 * switch.
 */
#include "Tobrin/main_window/widgets/MasterSwitchChip.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"
#include "Tobrin/view_kit/widgets/ShownRefresh.h"
#include "Tobrin/view_kit/widgets/ToggleSwitch.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace tobrin {

namespace {

constexpr double kDot = 7.0;
constexpr double kSpacing = 6.0;
constexpr double kPadding = 8.0;
constexpr FontSpec kTextFont { 10.0, FontWeight::bold };

} // namespace

MasterSwitchChip::MasterSwitchChip(QuickControlsPresenter &presenter, QWidget *parent)
    : QWidget(parent)
    , m_presenter(presenter)
    , m_toggle(new ToggleSwitch(this))
{
    setObjectName(QStringLiteral("master"));
    m_toggle->setObjectName(QStringLiteral("masterSwitch"));
    m_toggle->setOnColour(palette::mintTeal);
    m_toggle->setDrawScale(0.72);
    auto *row = new QHBoxLayout(this);
    row->addStretch();
    row->addWidget(m_toggle);
    // Connected to clicked, which setChecked does not emit, so refresh can set the switch without
    // calling setMaster again.
    connect(m_toggle, &QAbstractButton::clicked, this, [this](bool on) { m_presenter.setMaster(on); });
    // Off screen, a change waits for the next show.
    connect(&m_presenter, &QuickControlsPresenter::changed, new ShownRefresh(*this, [this] { refresh(); }),
        &ShownRefresh::request);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void MasterSwitchChip::setCompact(bool compact)
{
    // refresh calls updateGeometry, so an unchanged mode must not get that far, or a parent
    // setting it during layout could keep asking for another.
    if (compact == m_compact)
        return;
    m_compact = compact;
    refresh();
}

// Works from the current hint by taking out the words' room if it is in there and adding it if
// asked for. With words and gap 69.4 wide, the full margin is ceil(21 + 69.4) = 91 and the compact
// one 21; the difference, 70, is ceil(69.4), so both modes come out exact.
QSize MasterSwitchChip::sizeHintWhen(bool compact) const
{
    const double words
        = QFontMetricsF(paint::uiFont(kTextFont)).horizontalAdvance(m_presenter.masterSwitch().text) + kSpacing;
    const int text = static_cast<int>(std::ceil(words));
    return sizeHint() + QSize((compact ? 0 : text) - (m_compact ? 0 : text), 0);
}

void MasterSwitchChip::refresh()
{
    m_state = m_presenter.masterSwitch();
    const QFontMetricsF metrics(paint::uiFont(kTextFont));
    // The dot and the text are painted; the layout keeps their room free before the switch.
    const double text = m_compact ? 0.0 : metrics.horizontalAdvance(m_state.text) + kSpacing;
    const double leading = kPadding + kDot + kSpacing + text;
    layout()->setContentsMargins(static_cast<int>(std::ceil(leading)), 4, static_cast<int>(kPadding), 4);
    if (m_toggle->isChecked() != m_state.on)
        m_toggle->setChecked(m_state.on);
    // Compact, the words the chip no longer shows lead its tooltip.
    setToolTip(plainToolTip(m_compact ? m_state.text + u'\n' + m_state.tooltip : m_state.tooltip));
    // The new margins change the size hint, and the painted part has no child widget to repaint
    // it.
    updateGeometry();
    update();
}

void MasterSwitchChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint::roundedCard(painter, QRectF(rect()), 10.0, m_state.fill, m_state.stroke, 1.0);
    const QPointF dotCentre(kPadding + kDot / 2.0, height() / 2.0);
    if (m_state.dotGlows) {
        const QRectF dot(dotCentre - QPointF(kDot / 2.0, kDot / 2.0), QSizeF(kDot, kDot));
        paint::shadow(painter, dot, kDot / 2.0, 3, paint::qColor(palette::mintTeal));
    }
    paint::disc(painter, dotCentre, kDot, m_state.dotColour);
    if (m_compact)
        return;
    painter.setFont(paint::uiFont(kTextFont));
    painter.setPen(paint::qColor(m_state.textColour));
    const double x = kPadding + kDot + kSpacing;
    paint::text(painter, QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
        m_state.text);
}

} // namespace tobrin
