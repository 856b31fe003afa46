/*
 * Builds an editor of radio choices from the presenter's option groups and keeps their marks
 * current. buildEditor() makes one column per group and stores the buttons in m_rows by group and
 * row. A press sends those two indexes to the card's presenter, and refreshEditor() later reads
 * the groups again and sets the marks. The indexes are the only link between buttons and options,
 * so the presenter must keep groups and rows in the same order while the editor is open.
 */
#include "Tobrin/configuration_views/widgets/OptionGroupCard.h"

#include "Tobrin/configuration_views/widgets/PickerPainting.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

FontSpec labelFont(bool chosen) { return { 12.0, chosen ? FontWeight::bold : FontWeight::regular }; }

constexpr double kGap = 8.0;

} // namespace

OptionRowButton::OptionRowButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Changes the drawn mark only. A press doesn't call this; the mark follows what refreshEditor()
// reads from the presenter.
void OptionRowButton::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    updateGeometry();
    update();
}

// Measured in the bold font even while the label is drawn regular, so choosing a row doesn't
// change its width. A label 50.3 wide in bold gives 16 + 8 + 50.3 + 2 = 76.3, rounded up to 77.
// The height is at least 18, to hold the radio.
QSize OptionRowButton::sizeHint() const
{
    const QFontMetricsF metrics(paint::uiFont(labelFont(true)));
    return QSize(static_cast<int>(std::ceil(picker::kRadioSide + kGap + metrics.horizontalAdvance(text()) + 2.0)),
        static_cast<int>(std::ceil(std::max(metrics.height(), picker::kRadioSide + 2.0))));
}

void OptionRowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    // The centre lies at x = 8.5, half a point in from where a 16-point ring would touch the left
    // edge. The label starts at 24.
    picker::radioCircle(painter, QPointF(picker::kRadioSide / 2.0 + 0.5, area.center().y()), m_chosen);
    painter.setFont(paint::uiFont(labelFont(m_chosen)));
    painter.setPen(paint::qColor(m_chosen ? palette::mintTeal : palette::white.withOpacity(0.85)));
    paint::text(painter, area.adjusted(picker::kRadioSide + kGap, 0, 0, 0),
        Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
}

OptionGroupCard::OptionGroupCard(
    ActionPickerPresenter &presenter, KeyAction action, OptionCardPresenter card, QWidget *parent)
    : OptionCardWidget(presenter, action, std::move(card), parent)
{
}

void OptionGroupCard::buildEditor(QWidget &editor, QVBoxLayout &column)
{
    auto *groups = new QHBoxLayout;
    groups->setContentsMargins(48, 0, 20, 0);
    groups->setSpacing(28);
    const QList<OptionCardPresenter::OptionGroup> shown = m_card.optionGroups();
    for (int g = 0; g < shown.size(); ++g) {
        const OptionCardPresenter::OptionGroup &group = shown.at(g);
        auto *stack = new QVBoxLayout;
        stack->setSpacing(8);
        QLabel *label = plain::makeLabel(&editor, { 10.0, FontWeight::bold }, palette::white.withOpacity(0.45));
        // font() gives read-only access, so the spacing is set on a copy that is then handed back.
        QFont tracked = label->font();
        tracked.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        label->setFont(tracked);
        label->setText(group.label);
        stack->addWidget(label);
        std::vector<OptionRowButton *> rows;
        for (int r = 0; r < group.rows.size(); ++r) {
            auto *button = new OptionRowButton(&editor);
            button->setObjectName(u"option.%1.%2"_s.arg(g).arg(r));
            button->setText(group.rows.at(r).label);
            // Captures the indexes by value, because the loop variables are gone when the press
            // comes.
            connect(button, &QAbstractButton::clicked, this, [this, g, r] { m_card.chooseOption(g, r); });
            rows.push_back(button);
            stack->addWidget(button);
        }
        // Groups of different lengths line up at their labels.
        stack->addStretch();
        // Must be pushed in group order, as m_rows.at(g) has to match group g. editorClosing()
        // empties the list, so a reopened editor starts again at index 0.
        m_rows.push_back(std::move(rows));
        groups->addLayout(stack);
    }
    groups->addStretch();
    column.addLayout(groups);
}

// Updates the chosen marks but not the labels or the number of buttons; those are fixed until the
// editor is rebuilt. The loops stop at the shorter of buttons and options, so a button without an
// option keeps its last mark.
void OptionGroupCard::refreshEditor()
{
    const QList<OptionCardPresenter::OptionGroup> shown = m_card.optionGroups();
    for (std::size_t g = 0; g < m_rows.size() && g < static_cast<std::size_t>(shown.size()); ++g) {
        const auto &rows = shown.at(static_cast<qsizetype>(g)).rows;
        for (std::size_t r = 0; r < m_rows.at(g).size() && r < static_cast<std::size_t>(rows.size()); ++r)
            m_rows.at(g).at(r)->setChosen(rows.at(static_cast<qsizetype>(r)).chosen);
    }
}

} // namespace tobrin
