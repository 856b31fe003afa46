#include "Tobrin/panels/widgets/ClipboardHistoryList.h"

#include "Tobrin/panels/widgets/ClipboardHistoryWidget.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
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

} // namespace

ClipboardRowWidget::ClipboardRowWidget(ClipboardHistoryPresenter &presenter, int index, QWidget *parent)
    : QWidget(parent)
    , m_presenter(presenter)
    , m_index(index)
{
    const auto &style = ClipboardHistoryPresenter::style();
    setObjectName(u"row%1"_s.arg(index));
    setAttribute(Qt::WA_TranslucentBackground);
    m_pin = new SymbolButton(ClipboardHistoryPresenter::kPinSymbol.toString(), style.pinFont.pointSize, style.pinGlyph,
        tobrin::palette::clear, this);
    m_pin->setObjectName(u"pin"_s);
    connect(m_pin, &QAbstractButton::clicked, this, [this] { m_presenter.togglePinRow(m_index); });
    m_delete = new SymbolButton(ClipboardHistoryPresenter::kDeleteSymbol.toString(), style.deleteFont.pointSize,
        style.deleteGlyph, tobrin::palette::clear, this);
    m_delete->setObjectName(u"delete"_s);
    connect(m_delete, &QAbstractButton::clicked, this, [this] { m_presenter.deleteRow(m_index); });
}

int ClipboardRowWidget::setRow(const ClipboardHistoryRow &row, int width)
{
    const auto &style = ClipboardHistoryPresenter::style();
    m_row = row;
    m_pin->setSymbol(row.pinSymbol, row.pinColour);
    const QFontMetricsF detail(paint::uiFont(style.detailFont));
    const double textLeft = kRowPaddingX + kBadgeSide + kRowGap;
    const double textWidth = width - textLeft - kRowPaddingX - 2 * (kButtonSide + kRowGap);
    QTextLayout layout(row.preview, monoFont(style.previewFont));
    const double previewHeight = layoutPreview(layout, textWidth);
    const double contentHeight = std::max(kBadgeSide, previewHeight + kTextGap + detail.height());
    const int height = static_cast<int>(std::ceil(contentHeight + 2 * kRowPaddingY));
    m_marker = row.badge.isEmpty() ? QRectF(kRowPaddingX + (kBadgeSide - kDot) / 2, kRowPaddingY + kDotTop, kDot, kDot)
                                   : QRectF(kRowPaddingX, kRowPaddingY, kBadgeSide, kBadgeSide);
    m_preview = QRectF(textLeft, kRowPaddingY, textWidth, previewHeight);
    m_details = QRectF(textLeft, kRowPaddingY + previewHeight + kTextGap, textWidth, detail.height());
    const int buttonTop = static_cast<int>(kRowPaddingY);
    m_delete->setGeometry(width - static_cast<int>(kRowPaddingX) - kButtonSide, buttonTop, kButtonSide, kButtonSide);
    m_pin->setGeometry(m_delete->x() - static_cast<int>(kRowGap) - kButtonSide, buttonTop, kButtonSide, kButtonSide);
    resize(width, height);
    update();
    return height;
}

void ClipboardRowWidget::paintEvent(QPaintEvent *)
{
    const auto &style = ClipboardHistoryPresenter::style();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint::roundedCard(painter, QRectF(rect()), kRowRadius, style.rowBackground, m_row.border, 1.0);
    if (m_row.badge.isEmpty()) {
        paint::disc(painter, m_marker.center(), kDot, style.rowDot);
    } else {
        paint::roundedCard(painter, m_marker, kBadgeRadius, style.badgeBackground);
        painter.setFont(monoFont(style.badgeFont));
        painter.setPen(paint::qColor(style.badgeText));
        painter.drawText(m_marker, Qt::AlignCenter, m_row.badge);
    }
    // Pasteboard text is laid out as plain text, never read as markup.
    QTextLayout layout(m_row.preview, monoFont(style.previewFont));
    layoutPreview(layout, m_preview.width());
    painter.setPen(paint::qColor(style.rowPreview));
    layout.draw(&painter, m_preview.topLeft());

    const QFont detailFont = paint::uiFont(style.detailFont);
    QRectF at = m_details;
    painter.setFont(detailFont);
    painter.setPen(paint::qColor(style.rowDetail));
    painter.drawText(at, Qt::AlignLeft | Qt::AlignVCenter, m_row.characterCount);
    at.setLeft(at.left() + QFontMetricsF(detailFont).horizontalAdvance(m_row.characterCount) + kDetailGap);
    const QString bullet = ClipboardHistoryPresenter::kBullet.toString();
    painter.setFont(font());
    painter.setPen(paint::qColor(style.rowBullet));
    painter.drawText(at, Qt::AlignLeft | Qt::AlignVCenter, bullet);
    at.setLeft(at.left() + QFontMetricsF(font()).horizontalAdvance(bullet) + kDetailGap);
    painter.setFont(detailFont);
    painter.setPen(paint::qColor(style.rowDetail));
    painter.drawText(at, Qt::AlignLeft | Qt::AlignVCenter, m_row.time);
}

void ClipboardRowWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_presenter.pasteRow(m_index);
}

ClipboardHistoryList::ClipboardHistoryList(ClipboardHistoryPresenter &presenter, QWidget *parent)
    : QWidget(parent)
    , m_presenter(presenter)
{
    setObjectName(u"list"_s);
    setAttribute(Qt::WA_TranslucentBackground);
    for (int i = 0; i < ClipboardHistoryPresenter::kMaxRows; ++i) {
        auto *row = new ClipboardRowWidget(m_presenter, i, this);
        row->hide();
        m_rows.append(row);
    }
}

void ClipboardHistoryList::relayout(int width)
{
    const int rowWidth = width - 2 * kPadding;
    const int count = m_presenter.rowCount();
    int y = kPadding;
    for (int i = 0; i < m_rows.size(); ++i) {
        ClipboardRowWidget *row = m_rows[i];
        if (i >= count) {
            row->hide();
            continue;
        }
        const int height = row->setRow(m_presenter.row(i), rowWidth);
        row->move(kPadding, y);
        row->show();
        y += height + kRowSpacing;
    }
    resize(width, count == 0 ? 0 : y - kRowSpacing + kPadding);
}

QList<ClipboardRowWidget *> ClipboardHistoryList::visibleRows() const { return m_rows.first(m_presenter.rowCount()); }

} // namespace tobrin
