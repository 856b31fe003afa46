/*
 * Builds the chain card's editor: a column of step rows above three buttons that append a step.
 * Clicks go to the presenter and never touch the rows; refreshEditor() compares the presenter's
 * steps with those last shown and remakes the rows when they differ. buildEditor() has to run
 * before a refresh, because it creates the container the rows go into. editorClosing() forgets
 * both the widgets and the remembered steps, so the next editor starts from nothing.
 */
#include "Tobrin/configuration_views/widgets/ActionChainCard.h"

#include "Tobrin/configuration_views/widgets/PickerPainting.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/ElidedLabel.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SymbolWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// One step of the chain: position, symbol, label and a delete button, on a faint rounded fill.
class StepRow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paint::roundedCard(painter, QRectF(rect()), 6.0, palette::white.withOpacity(0.04));
    }
};

} // namespace

ActionChainCard::ActionChainCard(
    ActionPickerPresenter &presenter, KeyAction action, OptionCardPresenter card, QWidget *parent)
    : OptionCardWidget(presenter, action, std::move(card), parent)
{
}

void ActionChainCard::buildEditor(QWidget &editor, QVBoxLayout &column)
{
    // The rows get a container of their own, so a refresh can replace them without disturbing the
    // add buttons.
    m_steps = new QWidget(&editor);
    m_steps->setObjectName(u"chainSteps"_s);
    m_stepLayout = new QVBoxLayout(m_steps);
    m_stepLayout->setContentsMargins(20, 0, 20, 0);
    m_stepLayout->setSpacing(5);
    column.addWidget(m_steps);

    auto *adds = new QHBoxLayout;
    adds->setContentsMargins(20, 2, 20, 0);
    adds->setSpacing(6);
    using Addition = OptionCardPresenter::ChainAddition;
    for (Addition addition : { Addition::shortcut, Addition::delay, Addition::text }) {
        auto *button = new ChipButton(&editor);
        static constexpr QStringView names[] = { u"addShortcut", u"addDelay", u"addText" };
        // The name is picked by the enum's value: shortcut is 0, delay 1 and text 2, so the names
        // must stay in the enum's order.
        button->setObjectName(names[static_cast<std::size_t>(addition)].toString());
        button->setText(OptionCardPresenter::additionTitle(addition));
        button->setStyle(ChipButton::Style { .font = { 10.0, FontWeight::medium },
            .symbolSize = 0.0,
            .foreground = palette::white.withOpacity(0.85),
            .fill = palette::white.withOpacity(0.08),
            .cornerRadius = 5.0,
            .horizontalPadding = 8.0,
            .verticalPadding = 4.0 });
        // The addition is captured by value, as the loop variable is gone by the time of a click.
        connect(button, &QAbstractButton::clicked, this, [this, addition] { m_card.appendChainStep(addition); });
        adds->addWidget(button);
    }
    adds->addStretch();
    column.addLayout(adds);
    // The test button keeps a little more room above it here.
    column.addSpacing(4 - column.spacing());
}

void ActionChainCard::refreshEditor()
{
    const QList<OptionCardPresenter::ChainRow> rows = m_card.chainRows();
    QList<QUuid> ids;
    QList<QString> labels;
    for (const OptionCardPresenter::ChainRow &row : rows) {
        ids.append(row.id);
        labels.append(row.label);
    }
    // Ids reveal steps added, removed or moved; labels reveal a step that kept its id but reads
    // differently. When both match, the present rows stay.
    if (ids == m_shownIds && labels == m_shownLabels)
        return;
    m_shownIds = ids;
    m_shownLabels = labels;
    // The rows hold no text being typed, so they are simply made again; a deleted row's button may be the one
    // being pressed, so old rows go once the press is over.
    for (QWidget *old : m_steps->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        old->hide();
        // Until its deferred deletion the old row is still a child, so its name is cleared to keep
        // a lookup of "step.1" from finding it instead of the new row.
        old->setObjectName(QString());
        m_stepLayout->removeWidget(old);
        old->deleteLater();
    }
    for (const OptionCardPresenter::ChainRow &step : rows) {
        auto *row = new StepRow(m_steps);
        row->setObjectName(u"step.%1"_s.arg(step.position));
        QLabel *position = plain::makeLabel(row, { 10.0, FontWeight::bold }, palette::white.withOpacity(0.45));
        QFont digits = position->font();
        digits.setFamily(u"monospace"_s);
        position->setFont(digits);
        // A fixed width keeps the symbols of the rows aligned under each other.
        position->setFixedWidth(16);
        position->setText(QString::number(step.position));
        auto *symbol = new SymbolWidget(row);
        symbol->setSymbol(step.symbol);
        symbol->setGlyphSize(10.0);
        symbol->setSymbolColour(palette::mintTeal);
        symbol->setFixedSize(14, 14);
        // A long address or text ends in an ellipsis rather than widening the panel; its tooltip gives it whole.
        auto *label = new ElidedLabel({ 11.0, FontWeight::medium }, palette::white.withOpacity(0.9), row);
        label->setText(step.label);
        label->setObjectName(u"label"_s);
        auto *trash = new ChipButton(row);
        trash->setObjectName(u"deleteButton"_s);
        trash->setSymbol(u"trash"_s);
        trash->setStyle(ChipButton::Style { .symbolSize = 9.0,
            .foreground = palette::white.withOpacity(0.4),
            .fill = palette::clear,
            .cornerRadius = 0.0,
            .horizontalPadding = 2.0,
            .verticalPadding = 2.0 });
        // Carries the step's id instead of its position, so the press hits the right step even if
        // the chain has shifted since the row was drawn.
        connect(trash, &QAbstractButton::clicked, this, [this, id = step.id] { m_card.deleteChainStep(id); });
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(10, 5, 10, 5);
        line->setSpacing(8);
        line->addWidget(position);
        line->addWidget(symbol);
        // The label takes the spare width, which pushes the delete button to the right edge.
        line->addWidget(label, 1);
        line->addWidget(trash);
        m_stepLayout->addWidget(row);
        // A child created under a parent already on screen does not start out visible.
        row->show();
    }
    // A hidden container takes no room in the column, so an empty chain leaves no gap above the
    // buttons.
    m_steps->setVisible(!rows.isEmpty());
}

void ActionChainCard::editorClosing()
{
    m_steps = nullptr;
    m_stepLayout = nullptr;
    // If these were kept, reopening the editor on an unchanged chain would look like nothing new
    // and leave it without rows.
    m_shownIds.clear();
    m_shownLabels.clear();
}

QList<QWidget *> ActionChainCard::stepRows() const
{
    QList<QWidget *> out;
    if (!m_steps)
        return out;
    // Walks the layout and not the children, so old rows awaiting deletion are left out.
    for (int i = 0; i < m_stepLayout->count(); ++i) {
        if (QWidget *row = m_stepLayout->itemAt(i)->widget())
            out.append(row);
    }
    return out;
}

} // namespace tobrin
