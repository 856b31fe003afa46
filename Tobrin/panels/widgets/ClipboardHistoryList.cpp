#include "Tobrin/panels/widgets/ClipboardHistoryList.h"

#include "Tobrin/view_kit/widgets/DarkChrome.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

constexpr double kRowPaddingX = 10.0;
constexpr double kRowPaddingY = 8.0;
constexpr double kRowGap = 10.0;
constexpr double kBadgeSide = 18.0;
constexpr double kDot = 6.0;
constexpr double kDotTop = 6.0;
constexpr double kTextGap = 3.0;
constexpr double kDetailGap = 8.0;
constexpr int kButtonSide = 16;
constexpr double kRowRadius = 8.0;
constexpr double kBadgeRadius = 4.0;
constexpr int kPreviewLines = 2;
// As far as a scroll area moves for one step of the wheel or an arrow key.
constexpr int kScrollStep = 20;

QFont monoFont(const FontSpec &spec)
{
    QFont font = paint::uiFont(spec);
    font.setFamilies({ QFontDatabase::systemFont(QFontDatabase::FixedFont).family() });
    font.setStyleHint(QFont::Monospace);
    return font;
}

// The preview wrapped into at most two lines of the width; answers the height they take.
double layoutPreview(QTextLayout &layout, double width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0.0;
    for (int i = 0; i < kPreviewLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// Where the parts of a row of the width lie, from the row's top left.
ClipboardHistoryList::RowGeometry geometryOf(const ClipboardHistoryRow &row, int width)
{
    const auto &style = ClipboardHistoryPresenter::style();
    const QFontMetricsF detail(paint::uiFont(style.detailFont));
    const double textLeft = kRowPaddingX + kBadgeSide + kRowGap;
    const double textWidth = width - textLeft - kRowPaddingX - 2 * (kButtonSide + kRowGap);
    QTextLayout layout(row.preview, monoFont(style.previewFont));
    const double previewHeight = layoutPreview(layout, textWidth);
    const double contentHeight = std::max(kBadgeSide, previewHeight + kTextGap + detail.height());
    ClipboardHistoryList::RowGeometry g;
    g.height = static_cast<int>(std::ceil(contentHeight + 2 * kRowPaddingY));
    g.marker = row.badge.isEmpty() ? QRectF(kRowPaddingX + (kBadgeSide - kDot) / 2, kRowPaddingY + kDotTop, kDot, kDot)
                                   : QRectF(kRowPaddingX, kRowPaddingY, kBadgeSide, kBadgeSide);
    g.preview = QRectF(textLeft, kRowPaddingY, textWidth, previewHeight);
    g.details = QRectF(textLeft, kRowPaddingY + previewHeight + kTextGap, textWidth, detail.height());
    const int buttonTop = static_cast<int>(kRowPaddingY);
    g.remove = QRect(width - static_cast<int>(kRowPaddingX) - kButtonSide, buttonTop, kButtonSide, kButtonSide);
    g.pin = QRect(g.remove.x() - static_cast<int>(kRowGap) - kButtonSide, buttonTop, kButtonSide, kButtonSide);
    return g;
}

// A symbol drawn as a flat button of its own would draw it: in its square, from the square's top left.
void drawButton(QPainter &painter, const QRect &square, QStringView symbol, double size, const Srgb &colour)
{
    painter.save();
    painter.translate(square.topLeft());
    SymbolRegistry::draw(painter, QRect(QPoint(0, 0), square.size()), symbol.toString(), size, paint::qColor(colour));
    painter.restore();
}

} // namespace

// Paints a row in its rectangle: the first row stands below the list's padding, every row above the spacing (the
// last above the padding), so the padding scrolls with the rows.
class ClipboardRowDelegate : public QStyledItemDelegate {
public:
    explicit ClipboardRowDelegate(ClipboardHistoryList &list)
        : QStyledItemDelegate(&list)
        , m_list(list)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const int row = index.row();
        if (row < 0 || row >= m_list.m_geometry.size())
            return {};
        const bool last = row == m_list.m_geometry.size() - 1;
        return { m_list.m_rowWidth + 2 * ClipboardHistoryList::kPadding,
            (row == 0 ? ClipboardHistoryList::kPadding : 0) + m_list.m_geometry.at(row).height
                + (last ? ClipboardHistoryList::kPadding : ClipboardHistoryList::kRowSpacing) };
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row();
        if (row < 0 || row >= m_list.m_geometry.size())
            return;
        const auto &style = ClipboardHistoryPresenter::style();
        const ClipboardHistoryList::RowGeometry &g = m_list.m_geometry.at(row);
        const ClipboardHistoryRow &shown = m_list.m_model.row(row);
        const int top = option.rect.top() + (row == 0 ? ClipboardHistoryList::kPadding : 0);
        painter->save();
        painter->translate(ClipboardHistoryList::kPadding, top);
        painter->setRenderHint(QPainter::Antialiasing);
        paint::roundedCard(
            *painter, QRectF(0, 0, m_list.m_rowWidth, g.height), kRowRadius, style.rowBackground, shown.border, 1.0);
        if (shown.badge.isEmpty()) {
            paint::disc(*painter, g.marker.center(), kDot, style.rowDot);
        } else {
            paint::roundedCard(*painter, g.marker, kBadgeRadius, style.badgeBackground);
            painter->setFont(monoFont(style.badgeFont));
            painter->setPen(paint::qColor(style.badgeText));
            painter->drawText(g.marker, Qt::AlignCenter, shown.badge);
        }
        // Pasteboard text is laid out as plain text, never read as markup.
        QTextLayout layout(shown.preview, monoFont(style.previewFont));
        layoutPreview(layout, g.preview.width());
        painter->setPen(paint::qColor(style.rowPreview));
        layout.draw(painter, g.preview.topLeft());

        const QFont detailFont = paint::uiFont(style.detailFont);
        // The bullet takes the font of the panel around the list, as a plain widget there would.
        const QFont plainFont = m_list.parentWidget() ? m_list.parentWidget()->font() : m_list.font();
        QRectF at = g.details;
        painter->setFont(detailFont);
        painter->setPen(paint::qColor(style.rowDetail));
        painter->drawText(at, Qt::AlignLeft | Qt::AlignVCenter, shown.characterCount);
        at.setLeft(at.left() + QFontMetricsF(detailFont).horizontalAdvance(shown.characterCount) + kDetailGap);
        const QString bullet = ClipboardHistoryPresenter::kBullet.toString();
        painter->setFont(plainFont);
        painter->setPen(paint::qColor(style.rowBullet));
        painter->drawText(at, Qt::AlignLeft | Qt::AlignVCenter, bullet);
        at.setLeft(at.left() + QFontMetricsF(plainFont).horizontalAdvance(bullet) + kDetailGap);
        painter->setFont(detailFont);
        painter->setPen(paint::qColor(style.rowDetail));
        painter->drawText(at, Qt::AlignLeft | Qt::AlignVCenter, shown.time);

        drawButton(*painter, g.pin, shown.pinSymbol, style.pinFont.pointSize, shown.pinColour);
        drawButton(*painter, g.remove, ClipboardHistoryPresenter::kDeleteSymbol, style.deleteFont.pointSize,
            style.deleteGlyph);
        painter->restore();
    }

private:
    ClipboardHistoryList &m_list;
};

ClipboardHistoryList::ClipboardHistoryList(ClipboardHistoryPresenter &presenter, QWidget *parent)
    : QListView(parent)
    , m_presenter(presenter)
    , m_model(this)
{
    setObjectName(u"list"_s);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chrome::darkScrollBars(*this);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(kScrollStep);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setItemDelegate(new ClipboardRowDelegate(*this));
    setModel(&m_model);
}

void ClipboardHistoryList::relayout(int width)
{
    QList<ClipboardHistoryRow> rows = m_presenter.rows();
    const auto measure = [&](int listWidth) {
        m_rowWidth = listWidth - 2 * kPadding;
        m_geometry.clear();
        int height = 0;
        for (const ClipboardHistoryRow &row : rows) {
            m_geometry.append(geometryOf(row, m_rowWidth));
            height += m_geometry.last().height + kRowSpacing;
        }
        return rows.isEmpty() ? 0 : height - kRowSpacing + 2 * kPadding;
    };
    // The rows give way to the scroll bar when they overflow.
    if (measure(width) > height())
        measure(width - verticalScrollBar()->sizeHint().width());
    m_model.setRows(std::move(rows));
    // Rows keep their places in the model but may change their heights.
    doItemsLayout();
}

QRect ClipboardHistoryList::rowRect(int row) const
{
    if (row < 0 || row >= m_geometry.size() || row >= m_model.rowCount())
        return {};
    const QRect item = visualRect(m_model.index(row));
    return QRect(kPadding, item.top() + (row == 0 ? kPadding : 0), m_rowWidth, m_geometry.at(row).height);
}

QRect ClipboardHistoryList::partRect(int row, Part part) const
{
    const QRect r = rowRect(row);
    if (r.isEmpty())
        return {};
    switch (part) {
    case Part::row:
        return r;
    case Part::pin:
        return m_geometry.at(row).pin.translated(r.topLeft());
    case Part::remove:
        return m_geometry.at(row).remove.translated(r.topLeft());
    }
    return {};
}

void ClipboardHistoryList::scrollIntoView(const QRect &area)
{
    // The area's middle with half its height and a pixel to spare on either side, as QScrollArea::ensureVisible.
    QScrollBar &bar = *verticalScrollBar();
    // The middle is taken in the list's content, where it is never negative: QRect::center() rounds towards zero.
    const int y = area.translated(0, bar.value()).center().y();
    const int margin = area.height() / 2 + 1;
    if (y - margin < bar.value())
        bar.setValue(std::max(0, y - margin));
    else if (y > bar.value() + viewport()->height() - margin)
        bar.setValue(std::min(y - viewport()->height() + margin, bar.maximum()));
}

std::optional<std::pair<int, ClipboardHistoryList::Part>> ClipboardHistoryList::hit(const QPoint &point) const
{
    for (int row = 0; row < m_model.rowCount(); ++row) {
        if (!rowRect(row).contains(point))
            continue;
        for (Part part : { Part::pin, Part::remove }) {
            if (partRect(row, part).contains(point))
                return std::pair { row, part };
        }
        return std::pair { row, Part::row };
    }
    return std::nullopt;
}

void ClipboardHistoryList::mousePressEvent(QMouseEvent *event)
{
    // The list takes the focus as the scroll area that held row widgets did; a press chooses nothing yet.
    m_pressed = event->button() == Qt::LeftButton ? hit(event->position().toPoint()) : std::nullopt;
    event->accept();
}

void ClipboardHistoryList::keyPressEvent(QKeyEvent *event)
{
    // Arrows and page keys scroll; every other key (a digit, Escape) goes on to the panel, as from a scroll area.
    QAbstractScrollArea::keyPressEvent(event);
}

void ClipboardHistoryList::mouseDoubleClickEvent(QMouseEvent *event) { mousePressEvent(event); }

void ClipboardHistoryList::mouseMoveEvent(QMouseEvent *event) { event->accept(); }

void ClipboardHistoryList::mouseReleaseEvent(QMouseEvent *event)
{
    const auto pressed = std::exchange(m_pressed, std::nullopt);
    if (event->button() != Qt::LeftButton || !pressed)
        return;
    const auto released = hit(event->position().toPoint());
    // A button acts when released on itself; the row when released anywhere on it.
    if (!released || released->first != pressed->first
        || (pressed->second != Part::row && released->second != pressed->second))
        return;
    switch (pressed->second) {
    case Part::row:
        m_presenter.pasteRow(pressed->first);
        break;
    case Part::pin:
        m_presenter.togglePinRow(pressed->first);
        break;
    case Part::remove:
        m_presenter.deleteRow(pressed->first);
        break;
    }
}

} // namespace tobrin
