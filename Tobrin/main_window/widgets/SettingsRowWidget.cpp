/*
 * Lays out a legend, one switch card for each group and one chip button for each button the
 * presenter lists, and keeps them in step with it. The constructor creates the widgets once and
 * files them by id; refresh() only hands new data to the cards already there. A refresh, a resize
 * and a layout request all end in fitToWidth(), which weighs the row's needs against its present
 * width.
 */
#include "Tobrin/main_window/widgets/SettingsRowWidget.h"

#include "Tobrin/main_window/SettingsRowPresenter.h"
#include "Tobrin/main_window/widgets/GroupSwitchCard.h"
#include "Tobrin/main_window/widgets/LegendCard.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"
#include "Tobrin/view_kit/widgets/ShownRefresh.h"

#include <QEvent>
#include <QHBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

SettingsRowWidget::SettingsRowWidget(SettingsRowPresenter &presenter, QWidget *parent)
    : QWidget(parent)
    , m_presenter(presenter)
{
    setObjectName(u"settingsRow"_s);
    auto *row = new QHBoxLayout(this);
    // The row fits itself to the width it is given (fitToWidth); its layout sets no minimum of its own.
    row->setSizeConstraint(QLayout::SetNoConstraint);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new LegendCard(this));
    row->addStretch();
    for (const SettingsRowPresenter::GroupCard &card : presenter.groupCards()) {
        auto *widget = new GroupSwitchCard(presenter, card.group, this);
        m_cards.insert(card.id, widget);
        row->addWidget(widget);
    }
    for (const SettingsRowPresenter::Button &b : presenter.buttons()) {
        auto *button = new ChipButton(this);
        button->setObjectName(b.id);
        button->setSymbol(b.symbol);
        button->setText(b.text);
        // The id settles both the look and the click: any button other than openSettings restores
        // the defaults, so a further button needs a branch of its own here.
        const bool settings = b.id == u"openSettings";
        button->setStyle(
            ChipButton::Style { .font = { 10.0, settings ? FontWeight::bold : FontWeight::medium, settings },
                .symbolSize = 10.0,
                .foreground = b.content,
                .fill = b.fill,
                .stroke = palette::white.withOpacity(0.08),
                .strokeWidth = 1.0,
                .cornerRadius = 8.0,
                .horizontalPadding = 9.0,
                .verticalPadding = 5.0,
                .spacing = 4.0 });
        button->setChipToolTip(b.tooltip);
        m_buttons.insert(b.id, button);
        row->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, [this, settings] {
            if (settings)
                m_presenter.openSettings();
            else
                m_presenter.restoreDefaults();
        });
    }
    // Off screen, a change waits for the next show.
    connect(&m_presenter, &SettingsRowPresenter::changed, new ShownRefresh(*this, [this] { refresh(); }),
        &ShownRefresh::request);
    refresh();
}

void SettingsRowWidget::refresh()
{
    // The presenter must keep to the ids it gave at construction, since value() returns a null
    // pointer for an unknown one and it is used at once.
    for (const SettingsRowPresenter::GroupCard &card : m_presenter.groupCards())
        m_cards.value(card.id)->setCard(card);
    fitToWidth();
}

void SettingsRowWidget::fitToWidth()
{
    // The legend and the switches keep their words; short of room, the two buttons show their symbols alone.
    const QList<ChipButton *> compacting { m_buttons.value(u"openSettings"_s), m_buttons.value(u"restoreDefaults"_s) };
    // The layout's minimum less the two buttons' full hints stands for everything else, gaps
    // included: 600 with hints of 90 and 110 leaves 400.
    int others = layout()->minimumSize().width();
    for (const ChipButton *button : compacting)
        others -= button->sizeHint().width();
    ChipButton::compactToFit(compacting, others, width());
}

void SettingsRowWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitToWidth();
}

bool SettingsRowWidget::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // A child that asks for other room posts this event even when the row's own size stays the
    // same, so resizeEvent() alone would miss it.
    if (event->type() == QEvent::LayoutRequest)
        fitToWidth();
    return handled;
}

} // namespace tobrin
