/*
 * Lays out the footer and keeps it in step with its presenter. What stays the same, such as the
 * keyboard link's text and style, is set once in the constructor, while refresh reads the battery
 * and the background button anew on each run. Clicks go straight to the presenter, and its changed
 * signal comes back through a ShownRefresh that calls refresh.
 */
#include "Tobrin/main_window/widgets/FooterBar.h"

#include "Tobrin/main_window/FooterPresenter.h"
#include "Tobrin/main_window/widgets/BatteryCapsule.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"
#include "Tobrin/view_kit/widgets/ShownRefresh.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

// The presenter is kept by reference for refreshes and clicks, so it must outlive the bar. The
// child widgets belong to the bar through their Qt parent.
FooterBar::FooterBar(FooterPresenter &presenter, QWidget *parent)
    : QWidget(parent)
    , m_presenter(presenter)
    , m_battery(new BatteryCapsule(this))
    , m_background(new ChipButton(this))
    , m_keyboardSettings(new ChipButton(this))
{
    setObjectName(u"footer"_s);
    setFixedHeight(kHeight);
    m_background->setObjectName(u"footerBackgroundMode"_s);
    m_keyboardSettings->setObjectName(u"keyboardSettings"_s);
    m_keyboardSettings->setSymbol(FooterPresenter::keyboardSettingsSymbol.toString());
    m_keyboardSettings->setText(FooterPresenter::keyboardSettingsText.toString());
    // No padding and a clear fill make this button look like a plain link; its text then ends at
    // the row's right margin.
    m_keyboardSettings->setStyle(ChipButton::Style { .font = { 10.0, FontWeight::medium },
        .symbolSize = 10.0,
        .foreground = palette::white.withOpacity(0.55),
        .fill = palette::clear,
        .horizontalPadding = 0.0,
        .verticalPadding = 0.0,
        .spacing = 4.0 });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    row->addWidget(m_battery);
    // The two equal stretches share the spare width, so the middle button is centred between its
    // neighbours. It sits in the exact middle of the bar only when the battery and the link are
    // equally wide.
    row->addStretch();
    row->addWidget(m_background);
    row->addStretch();
    row->addWidget(m_keyboardSettings);
    connect(m_background, &QAbstractButton::clicked, this, [this] { m_presenter.openBackgroundSettings(); });
    connect(m_keyboardSettings, &QAbstractButton::clicked, this, [this] { m_presenter.openKeyboardSettings(); });
    // Off screen, a change waits for the next show.
    connect(&m_presenter, &FooterPresenter::changed, new ShownRefresh(*this, [this] { refresh(); }),
        &ShownRefresh::request);
    // The first fill is made directly, since the battery and the background button have no content
    // until refresh has run.
    refresh();
}

void FooterBar::refresh()
{
    m_battery->setBattery(m_presenter.battery());
    const FooterPresenter::BackgroundButton b = m_presenter.backgroundButton();
    m_background->setSymbol(b.symbol);
    m_background->setText(b.text);
    m_background->setToolTip(plainToolTip(b.tooltip));
    // The style is set as a whole, so it is built again each time even though only the stroke
    // comes from the presenter.
    m_background->setStyle(ChipButton::Style { .font = { 10.0, FontWeight::semibold, true },
        .symbolSize = 10.0,
        .foreground = palette::white.withOpacity(0.75),
        .symbolColour = palette::mintTeal,
        .fill = palette::white.withOpacity(0.04),
        .stroke = b.stroke,
        .strokeWidth = 1.0,
        .cornerRadius = 6.0,
        .horizontalPadding = 9.0,
        .verticalPadding = 4.0,
        .spacing = 5.0 });
}

void FooterBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), paint::qColor(palette::barBackground));
    // Painted after the background, which would otherwise cover this one-pixel line along the top
    // edge.
    painter.fillRect(QRectF(0, 0, width(), 1), paint::qColor(palette::divider));
}

} // namespace tobrin
