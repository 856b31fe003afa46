/*
 * Shows two lines of text beside a painted dot, on a filled band with a line along its bottom
 * edge. The texts are child labels placed by a layout, while the band, the bottom line and the dot
 * are drawn in paintEvent. apply updates both halves together: it writes the labels and keeps a
 * copy of the banner for the next paint.
 */
#include "Tobrin/configuration_views/widgets/CustomizationBanner.h"

#include "Tobrin/configuration_views/widgets/PickerPainting.h"
#include "Tobrin/view_kit/widgets/Painting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// These two place the painted dot and also the layout's left margin. The dot spans 18 to 24 and
// the labels start at 18 + 6 + 8 = 32.
constexpr int kDot = 6;
constexpr int kPadH = 18;

} // namespace

CustomizationBanner::CustomizationBanner(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"customizationBanner"_s);
    // The labels get no text or colour here; both come with the first apply.
    m_first = plain::makeLabel(this, { 11.0, FontWeight::semibold }, {});
    m_first->setObjectName(u"bannerFirstLine"_s);
    m_second = plain::makeLabel(this, { 9.5, FontWeight::regular }, {}, true);
    m_second->setObjectName(u"bannerSecondLine"_s);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(1);
    lines->addWidget(m_first);
    lines->addWidget(m_second);
    auto *row = new QHBoxLayout(this);
    // Room for the dot at the left; it is painted.
    row->setContentsMargins(kPadH + kDot + 8, 8, kPadH, 9);
    row->addLayout(lines, 1);
}

void CustomizationBanner::apply(const ActionPickerPresenter::Banner &banner)
{
    plain::setText(*m_first, banner.firstLine);
    // The size stays 11 as in the constructor; only the weight follows the banner.
    picker::setFont(*m_first, { 11.0, banner.firstWeight });
    plain::setColour(*m_first, banner.firstColour);
    plain::setText(*m_second, banner.secondLine);
    plain::setColour(*m_second, banner.secondColour);
    m_banner = banner;
    update();
}

void CustomizationBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), paint::qColor(m_banner.background));
    painter.fillRect(QRect(0, height() - 1, width(), 1), paint::qColor(m_banner.bottomLine));
    // The dot follows the first line, wherever the layout puts it. QRect's centre is a whole
    // pixel, so a half is added: a label 15 high from y 8 has its centre at 15, and its true
    // middle is 15.5.
    const QPointF centre(kPadH + kDot / 2.0, m_first->geometry().center().y() + 0.5);
    if (m_banner.dotFilled) {
        paint::shadow(painter, QRectF(centre.x() - kDot / 2.0, centre.y() - kDot / 2.0, kDot, kDot), kDot / 2.0, 3,
            paint::qColor(m_banner.dot.withOpacity(0.8)));
        paint::disc(painter, centre, kDot, m_banner.dot);
    } else {
        paint::ring(painter, centre, kDot, 1.2, m_banner.dot);
    }
}

} // namespace tobrin
