/*
 * Builds a fixed row of icon, two lines of text and a button, and paints a tinted strip behind it.
 * The texts and symbol are constants of the presenter, read once in the constructor; nothing here
 * follows its changes or decides when the banner is shown. The one way back is the button, whose
 * click calls authorize, so the presenter must outlive the banner.
 */
#include "Tobrin/main_window/widgets/PermissionBanner.h"

#include "Tobrin/main_window/SettingsRowPresenter.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SymbolWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// The colour goes through the label's own copy of the palette, and the format is fixed to plain
// text so that Qt does not guess at markup. The parent owns the label.
QLabel *line(QStringView text, const FontSpec &font, const Srgb &colour, QWidget *parent)
{
    auto *l = new QLabel(text.toString(), parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(paint::uiFont(font));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, paint::qColor(colour));
    l->setPalette(p);
    return l;
}

} // namespace

PermissionBanner::PermissionBanner(SettingsRowPresenter &presenter, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"permissionBanner"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    auto *icon = new SymbolWidget(this);
    icon->setSymbol(SettingsRowPresenter::bannerSymbol.toString());
    icon->setSymbolColour(palette::systemOrange);
    icon->setGlyphSize(15.0);
    icon->setFixedSize(18, 18);
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(line(SettingsRowPresenter::bannerTitle, { 11.0, FontWeight::bold }, palette::white, this));
    texts->addWidget(
        line(SettingsRowPresenter::bannerText, { 10.0, FontWeight::regular }, palette::white.withOpacity(0.7), this));
    row->addLayout(texts);
    // The stretch takes the spare width, keeping the button at the right edge.
    row->addStretch();
    auto *authorize = new ChipButton(this);
    authorize->setObjectName(u"authorize"_s);
    authorize->setText(SettingsRowPresenter::bannerButton.toString());
    authorize->setStyle(ChipButton::Style { .font = { 10.0, FontWeight::bold },
        .foreground = palette::black,
        .fill = palette::systemOrange,
        .cornerRadius = 6.0,
        .horizontalPadding = 10.0,
        .verticalPadding = 5.0 });
    row->addWidget(authorize);
    connect(authorize, &QAbstractButton::clicked, this, [&presenter] { presenter.authorize(); });
}

void PermissionBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), paint::qColor(palette::systemOrange.withOpacity(0.12)));
    // Drawn over the tint, so the bottom pixel row carries both: 1 - 0.88 * 0.75 = 0.34 orange in
    // all.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), paint::qColor(palette::systemOrange.withOpacity(0.25)));
}

} // namespace tobrin
