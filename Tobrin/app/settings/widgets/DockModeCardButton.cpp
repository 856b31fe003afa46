/*
 * Draws one selectable card from a stored ModeCard. apply() keeps the card data and hands symbol,
 * title, tag and subtitle to child widgets, while the outline and the choice mark are painted from
 * the stored copy on the next paint event. The mark holds no state of its own, so a new choice
 * shows only because apply() asks for a repaint.
 */
#include "Tobrin/app/settings/widgets/DockModeCardButton.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/BadgeWidget.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainLabel.h"
#include "Tobrin/view_kit/widgets/SymbolWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tobrin {

namespace {

// The round choice mark: a ring, and a dot in it when chosen.
class ChoiceMark : public QWidget {
public:
    explicit ChoiceMark(DockModeCardButton &card)
        : QWidget(&card)
        , m_card(card)
    {
        setFixedSize(18, 18);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // QRectF gives the true middle of the 18 by 18 square, (9, 9); the integer QRect::center()
        // would give (8, 8) and set the mark off centre.
        const QPointF centre = QRectF(rect()).center();
        paint::ring(painter, centre, 18.0, 1.5, m_card.card().markColour);
        if (m_card.card().selected)
            paint::disc(painter, centre, 9.0, m_card.card().markColour);
    }

private:
    // The card is also the mark's parent and deletes it, so the mark needs no ownership here.
    DockModeCardButton &m_card;
};

} // namespace

DockModeCardButton::DockModeCardButton(QWidget *parent)
    : QAbstractButton(parent)
    , m_mark(new ChoiceMark(*this))
    , m_icon(new SymbolWidget(this))
    , m_title(plain::makeLabel(this, { 12.0, FontWeight::bold }, palette::white))
    , m_tag(new BadgeWidget(this))
    , m_subtitle(plain::makeLabel(this, { 11.0, FontWeight::regular }, palette::white.withOpacity(0.55), true))
{
    setCursor(Qt::PointingHandCursor);
    // Vertically the size hint is a minimum: a layout may make the card taller, but not shorter
    // than its contents ask for.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_icon->setGlyphSize(12.0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(m_icon);
    titleRow->addWidget(m_title);
    titleRow->addWidget(m_tag);
    titleRow->addStretch();

    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    text->addLayout(titleRow);
    text->addWidget(m_subtitle);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    row->addLayout(text, 1);

    // The card is one button: its parts never take the mouse.
    for (QWidget *part : std::initializer_list<QWidget *> { m_mark, m_icon, m_title, m_tag, m_subtitle })
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DockModeCardButton::apply(const BackgroundSettingsPresenter::ModeCard &card)
{
    // Stored before the repaints below, because the mark and paintEvent() read m_card, not the
    // argument.
    m_card = card;
    m_icon->setSymbol(card.symbol);
    m_icon->setSymbolColour(card.symbolColour);
    plain::setText(*m_title, card.title);
    plain::setColour(*m_title, card.titleColour);
    m_tag->setBadge(card.tag);
    plain::setText(*m_subtitle, card.subtitle);
    m_mark->update();
    update();
}

// Relies on the row layout that the constructor installs on the card; without one, layout() would
// be null.
QSize DockModeCardButton::sizeHint() const { return layout()->sizeHint(); }

QSize DockModeCardButton::minimumSizeHint() const { return layout()->minimumSize(); }

void DockModeCardButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint::roundedCard(painter, QRectF(rect()), 10.0, palette::cardBackground, m_card.outline, m_card.outlineWidth);
}

} // namespace tobrin
