/*
 * Lays out an icon, a title with badges, a description and a switch, and redraws them from a Look.
 * The constructor fixes the metrics and the layout; apply() can then be called repeatedly and
 * reuses the same child widgets. Badge widgets form a pool that grows to the longest list seen,
 * and badges() reads the current list back from the ones not hidden.
 */
#include "Tobrin/app/settings/widgets/SettingsToggleCard.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/BadgeWidget.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainLabel.h"
#include "Tobrin/view_kit/widgets/SymbolWidget.h"
#include "Tobrin/view_kit/widgets/ToggleSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

SettingsToggleCard::SettingsToggleCard(const Metrics &metrics, QWidget *parent)
    : QWidget(parent)
    , m_icon(new SymbolWidget(this))
    , m_title(plain::makeLabel(this, { metrics.titleSize, FontWeight::bold }, palette::white))
    , m_badgeRow(new QHBoxLayout)
    , m_description(plain::makeLabel(this, { 11.0, FontWeight::regular }, palette::white.withOpacity(0.6), true))
    , m_toggle(new ToggleSwitch(this))
{
    m_icon->setObjectName(u"icon"_s);
    m_title->setObjectName(u"title"_s);
    m_description->setObjectName(u"description"_s);
    m_icon->setBackdrop(SymbolWidget::Backdrop::disc, palette::white.withOpacity(0.05), metrics.discSide);
    m_toggle->setOnColour(palette::mintTeal);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(m_title);
    // The badges get a row of their own ahead of the stretch, so those added later by apply()
    // still land next to the title.
    m_badgeRow->setSpacing(8);
    titleRow->addLayout(m_badgeRow);
    titleRow->addStretch();

    auto *text = new QVBoxLayout;
    text->setSpacing(3);
    text->addLayout(titleRow);
    text->addWidget(m_description);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(metrics.padding, metrics.padding, metrics.padding, metrics.padding);
    row->setSpacing(14);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addLayout(text, 1);
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);
}

void SettingsToggleCard::apply(const Look &look)
{
    m_icon->setSymbol(look.symbol);
    m_icon->setGlyphSize(look.symbolSize);
    // The metrics are not kept after construction, so the icon's present width serves as the disc
    // side.
    m_icon->setBackdrop(SymbolWidget::Backdrop::disc, look.discFill, m_icon->width());
    m_icon->setSymbolColour(look.symbolColour);
    plain::setText(*m_title, look.title);
    plain::setText(*m_description, look.description);
    // Widgets are added but not removed. Going from two badges to one hides the second, and a
    // later look with two fills and shows it again.
    while (m_badges.size() < look.badges.size()) {
        auto *badge = new BadgeWidget(this);
        m_badgeRow->addWidget(badge);
        m_badges.append(badge);
    }
    for (qsizetype i = 0; i < m_badges.size(); ++i) {
        const bool shown = i < look.badges.size();
        if (shown)
            m_badges[i]->setBadge(look.badges[i]);
        m_badges[i]->setVisible(shown);
    }
    // Compared with the switch's live state, not a remembered look, so a switch flipped in between
    // goes back to what the look says.
    if (m_toggle->isChecked() != look.switchOn)
        m_toggle->setChecked(look.switchOn);
    m_toggle->setEnabled(look.switchEnabled);
    if (m_outline != look.outline) {
        m_outline = look.outline;
        update();
    }
}

QList<Badge> SettingsToggleCard::badges() const
{
    QList<Badge> out;
    for (const BadgeWidget *badge : m_badges) {
        // isHidden() reflects the setVisible() call in apply(), so the answer holds even while the
        // card itself is not on screen; isVisible() would be false then.
        if (!badge->isHidden())
            out.append(badge->badge());
    }
    return out;
}

void SettingsToggleCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint::roundedCard(painter, QRectF(rect()), 12.0, palette::cardBackground, m_outline, 1.0);
}

} // namespace tobrin
