/*
 * Builds the card for choosing an application and keeps it in step with its presenter. Clicks,
 * typed search text and the picked file go to the presenter or its chooser; the presenter's
 * changed signal then runs refresh, which writes the whole state back into the widgets. The card
 * therefore holds little state itself, chiefly whether the picker is searching and the open file
 * dialog. The header, the chosen row and the spinner are painted by hand, and the first two
 * measure their texts to decide on a tooltip.
 */
#include "Tobrin/configuration_views/widgets/OpenApplicationCard.h"

#include "Tobrin/configuration_views/widgets/ApplicationRowPainter.h"
#include "Tobrin/configuration_views/widgets/PickerPainting.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/ApplicationIcon.h"
#include "Tobrin/view_kit/widgets/ApplicationListView.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainLabel.h"
#include "Tobrin/view_kit/widgets/PlainToolTip.h"
#include "Tobrin/view_kit/widgets/SymbolRegistry.h"
#include "Tobrin/view_kit/widgets/SymbolWidget.h"

#include <QFileDialog>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

using palette::mintTeal;
using palette::white;

// Along the header these add up from the left: the radio ring spans 20 to 36, the symbol 48 to 64,
// and the texts start at 76.
constexpr double kHeaderPaddingH = 20.0;
constexpr double kHeaderPaddingV = 8.0;
constexpr double kHeaderSpacing = 12.0;
constexpr double kRadio = 16.0;
constexpr double kIconWidth = 16.0;
constexpr int kListMaxHeight = 180;
// The chosen application's name and detail stand right of its 32-point icon, 10 in from the row's edge.
constexpr double kChosenTextLeft = 10.0 + 32.0 + 12.0;
constexpr FontSpec kChosenNameFont { 13.0, FontWeight::bold };
constexpr FontSpec kChosenDetailFont { 10.0, FontWeight::regular };

// A box with a faint fill and rounded corners holding other widgets.
class FilledBox : public QWidget {
public:
    // Fill and radius are fixed for the box's life, so it has no setters and needs no repaint of
    // its own.
    FilledBox(QWidget *parent, const Srgb &fill, double radius)
        : QWidget(parent)
        , m_fill(fill)
        , m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paint::roundedCard(painter, QRectF(rect()), m_radius, m_fill);
    }

private:
    Srgb m_fill;
    double m_radius;
};

} // namespace

// --- header ---

ApplicationCardHeader::ApplicationCardHeader(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // As wide as its content: the card's empty stretch beside it takes no click.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void ApplicationCardHeader::setLook(const Look &look)
{
    // Stored first, because the size hint and the tooltip are both worked out from m_look.
    m_look = look;
    // The title's weight, badge and subtitle change the size hint, so the layout has to ask for it
    // again.
    updateGeometry();
    // Judged at the present width. If the layout then gives another width, resizeEvent judges it
    // again.
    setToolTip(toolTipShown());
    update();
}

QSize ApplicationCardHeader::sizeHint() const
{
    // Measured in bold whether selected or not, so selecting the card does not change the header's
    // height by itself.
    const QFontMetricsF title(paint::uiFont({ 13.0, FontWeight::bold }));
    double height = title.height();
    if (m_look.subtitle)
        height += 2.0 + QFontMetricsF(paint::uiFont({ 10.0, FontWeight::regular })).height();
    return { static_cast<int>(std::ceil(naturalContentRight() + kHeaderPaddingH)),
        static_cast<int>(std::ceil(height + 2.0 * kHeaderPaddingV)) };
}

double ApplicationCardHeader::contentRight() const
{
    // In a header squeezed below its natural width the content ends at the right padding instead.
    return std::min(naturalContentRight(), width() - kHeaderPaddingH);
}

double ApplicationCardHeader::naturalContentRight() const
{
    const double left = kHeaderPaddingH + kRadio + kHeaderSpacing + kIconWidth + kHeaderSpacing;
    // The title is measured in its current weight, so this edge moves when the selection changes.
    // A longer subtitle pushes it further right.
    double right = left + picker::naturalWidth(titleLine());
    if (m_look.subtitle) {
        const QFontMetricsF sub(paint::uiFont({ 10.0, FontWeight::regular }));
        right = std::max(right, left + sub.horizontalAdvance(*m_look.subtitle));
    }
    return right;
}

bool ApplicationCardHeader::hitButton(const QPoint &pos) const
{
    // The drawn content takes the press; the insets and the empty stretch do not.
    return pos.x() >= kHeaderPaddingH && pos.x() <= contentRight() && pos.y() >= kHeaderPaddingV
        && pos.y() <= height() - kHeaderPaddingV;
}

void ApplicationCardHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double centreY = height() / 2.0;
    const QPointF radio(kHeaderPaddingH + kRadio / 2.0, centreY);
    // The ring is drawn in both states; the glow and the inner disc are added only when selected.
    paint::ring(painter, radio, kRadio, 1.8, m_look.selected ? mintTeal : white.withOpacity(0.25));
    if (m_look.selected) {
        paint::shadow(painter, QRectF(radio.x() - 4.0, radio.y() - 4.0, 8.0, 8.0), 4.0, 3,
            paint::qColor(mintTeal.withOpacity(0.8)));
        paint::disc(painter, radio, 8.0, mintTeal);
    }
    const double iconLeft = kHeaderPaddingH + kRadio + kHeaderSpacing;
    SymbolRegistry::draw(painter, QRectF(iconLeft, centreY - 8.0, kIconWidth, 16.0), m_look.symbol, 12.0,
        paint::qColor(m_look.selected ? mintTeal : white.withOpacity(0.45)));

    const double left = iconLeft + kIconWidth + kHeaderSpacing;
    // The width left for both text lines. It is 0 in a header narrower than 96, since 76 goes to
    // the left part and 20 to the right padding.
    const double available = std::max(0.0, width() - kHeaderPaddingH - left);
    const QFontMetricsF titleMetrics(paint::uiFont(titleLine().font));
    const QFont subFont = paint::uiFont({ 10.0, FontWeight::regular });
    const QFontMetricsF subMetrics(subFont);
    // Title and subtitle are centred as one block; without a subtitle the title alone is centred.
    const double blockHeight = titleMetrics.height() + (m_look.subtitle ? 2.0 + subMetrics.height() : 0.0);
    double y = centreY - blockHeight / 2.0;
    // A long application name narrows its badge first; the tooltip then gives it whole.
    picker::drawTitleLine(painter, QPointF(left, y), available, titleLine());
    if (m_look.subtitle) {
        y += titleMetrics.height() + 2.0;
        painter.setFont(subFont);
        painter.setPen(paint::qColor(white.withOpacity(0.42)));
        paint::elidedText(painter, QRectF(left, y, available, subMetrics.height()), Qt::AlignLeft, *m_look.subtitle);
    }
}

// The one description of the title line, used for both measuring and drawing. If the two differed,
// the size hint and the click area would no longer match what is painted.
picker::TitleLine ApplicationCardHeader::titleLine() const
{
    return picker::TitleLine { .title = m_look.title,
        .font = { 13.0, m_look.selected ? FontWeight::bold : FontWeight::medium },
        .colour = white,
        .badge = m_look.badge };
}

// Compares with the hint, which fits every text in full. At a hint of 247 a width of 247 is whole
// and 246 counts as shortened.
bool ApplicationCardHeader::isShortened() const { return width() < sizeHint().width(); }

QString ApplicationCardHeader::toolTipShown() const
{
    // An empty string also removes a tooltip left from a narrower width.
    if (!isShortened())
        return {};
    QStringList lines { m_look.title };
    if (m_look.badge)
        lines.append(m_look.badge->text);
    if (m_look.subtitle)
        lines.append(*m_look.subtitle);
    return plainToolTip(lines.join(u'\n'));
}

void ApplicationCardHeader::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // A new width can cut a text or make it whole again without any new look being set.
    setToolTip(toolTipShown());
}

// --- chosen application ---

ChosenApplicationRow::ChosenApplicationRow(QWidget *parent)
    : QWidget(parent)
{
    // Leaves 10 above and below the 32-point icon.
    setFixedHeight(52);
}

void ChosenApplicationRow::setApplication(const OpenApplicationCardPresenter::ChosenApplication &application)
{
    m_application = application;
    // A new name or detail may fit where the old one did not, so the tooltip is judged again.
    updateToolTip();
    update();
}

void ChosenApplicationRow::setTrailingSpace(int width)
{
    m_trailing = width;
    updateToolTip();
    update();
}

void ChosenApplicationRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    paint::roundedCard(painter, area, 8.0, white.withOpacity(0.05));
    const QRectF icon(10.0, area.center().y() - 16.0, 32.0, 32.0);
    // The fallback symbol covers two cases: there is no icon at all, or the icon could not be
    // drawn.
    if (!m_application.icon || !ApplicationIcon::draw(painter, icon, *m_application.icon, 6.0))
        SymbolRegistry::draw(
            painter, icon, OpenApplicationCardPresenter::fallbackIconSymbol, 24.0, paint::qColor(mintTeal));
    const double left = kChosenTextLeft;
    const double width = textWidth();
    const QFont nameFont = paint::uiFont(kChosenNameFont);
    const QFont detailFont = paint::uiFont(kChosenDetailFont);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF detailMetrics(detailFont);
    const bool detail = !m_application.detail.isEmpty();
    // The gap and the second line count only when there is a detail, so a name alone sits in the
    // middle.
    double y = area.center().y() - (nameMetrics.height() + (detail ? 2.0 + detailMetrics.height() : 0.0)) / 2.0;
    painter.setFont(nameFont);
    painter.setPen(paint::qColor(white));
    paint::elidedText(painter, QRectF(left, y, width, nameMetrics.height()), Qt::AlignLeft, m_application.name);
    if (detail) {
        y += nameMetrics.height() + 2.0;
        painter.setFont(detailFont);
        painter.setPen(paint::qColor(white.withOpacity(0.45)));
        // A folder keeps its start and its end.
        paint::text(painter, QRectF(left, y, width, detailMetrics.height()), Qt::AlignLeft | Qt::TextSingleLine,
            paint::elided(detailMetrics, m_application.detail, width, Qt::ElideMiddle), m_application.detail);
    }
}

double ChosenApplicationRow::textWidth() const
{
    // Takes off the right margin of 10, the button, a gap of 12 and the text's left edge at 54. A
    // row 360 wide with a button of 70 leaves 214. Painting and tooltip both use this, so they
    // agree on what is cut.
    return std::max(0.0, width() - 10.0 - m_trailing - 12.0 - kChosenTextLeft);
}

void ChosenApplicationRow::resizeEvent(QResizeEvent *) { updateToolTip(); }

void ChosenApplicationRow::updateToolTip()
{
    // A name or a folder cut short shows whole in the tooltip.
    const double room = textWidth();
    // An empty detail measures 0 and the room is never negative, so it cannot count as cut.
    const bool cut = QFontMetricsF(paint::uiFont(kChosenNameFont)).horizontalAdvance(m_application.name) > room
        || QFontMetricsF(paint::uiFont(kChosenDetailFont)).horizontalAdvance(m_application.detail) > room;
    setToolTip(cut ? plainToolTip(m_application.detail.isEmpty() ? m_application.name
                                                                 : m_application.name + u'\n' + m_application.detail)
                   : QString());
}

// --- spinner ---

ApplicationScanSpinner::ApplicationScanSpinner(QWidget *parent)
    : QWidget(parent)
{
    // The standard spinner at 70 %.
    setFixedSize(22, 22);
}

// The timer runs only while the spinner is shown. 0 in m_timer means that none runs; the check
// keeps a repeated show event from starting a second timer, whose predecessor's id would be lost.
void ApplicationScanSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_timer)
        m_timer = startTimer(80);
}

void ApplicationScanSpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_timer)
        killTimer(m_timer);
    // Reset so that the next show event starts a new timer.
    m_timer = 0;
}

void ApplicationScanSpinner::timerEvent(QTimerEvent *)
{
    // One step is the angle between two spokes, so the pattern moves on by exactly one spoke.
    // Twelve steps of 80 ms make a turn in about a second, and after 330 the angle returns to 0.
    m_angle = (m_angle + 30) % 360;
    update();
}

void ApplicationScanSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // Twelve spokes 30 degrees apart, their opacity rising from 0.15 to 0.81. The last one is the
    // brightest and leads, because a positive angle turns clockwise.
    for (int i = 0; i < 12; ++i) {
        // Saved and restored for each spoke, or the shifts and turns would add up.
        painter.save();
        painter.translate(centre);
        painter.rotate(m_angle + i * 30.0);
        painter.setPen(QPen(paint::qColor(white.withOpacity(0.15 + 0.06 * i)), 2.0, Qt::SolidLine, Qt::RoundCap));
        // Each spoke is drawn pointing up from the centre, from radius 5 to 9. The round cap adds
        // 1, which still fits the radius of 11 that the widget has.
        painter.drawLine(QPointF(0.0, -5.0), QPointF(0.0, -9.0));
        painter.restore();
    }
}

// --- card ---

OpenApplicationCard::OpenApplicationCard(std::unique_ptr<OpenApplicationCardPresenter> presenter, QWidget *parent)
    : QWidget(parent)
    , m_owned(std::move(presenter))
    , m_presenter(*m_owned)
{
    // The presenter must not be null, as m_presenter is bound to it straight away. m_owned is
    // declared before m_presenter and must stay so, since the reference is taken from it.
    setObjectName(u"openApplicationCard"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_header = new ApplicationCardHeader(this);
    m_header->setObjectName(u"cardHeader"_s);
    connect(m_header, &QAbstractButton::clicked, &m_presenter, &OpenApplicationCardPresenter::tapHeader);
    column->addWidget(m_header, 0, Qt::AlignLeft);

    // Holds everything that shows only while the card is selected, so refresh can hide it all in
    // one call.
    m_editor = new QWidget(this);
    m_editor->setObjectName(u"editor"_s);
    m_editorColumn = new QVBoxLayout(m_editor);
    m_editorColumn->setContentsMargins(0, 0, 0, 6);
    m_editorColumn->setSpacing(10);

    m_chosen = new ChosenApplicationRow(m_editor);
    m_chosen->setObjectName(u"chosenApplication"_s);
    // A child of the chosen row, laid over its painted background at the right. The row learns the
    // button's width through setTrailingSpace and keeps its texts clear of it.
    m_change = new ChipButton(m_chosen);
    m_change->setObjectName(u"changeButton"_s);
    m_change->setStyle(ChipButton::Style { .font = { 10.5, FontWeight::semibold },
        .symbolSize = 9.0,
        .foreground = mintTeal,
        .fill = mintTeal.withOpacity(0.12),
        .cornerRadius = 5.0,
        .horizontalPadding = 8.0,
        .verticalPadding = 4.0,
        .spacing = 4.0 });
    connect(m_change, &QAbstractButton::clicked, &m_presenter, &OpenApplicationCardPresenter::toggleList);
    auto *chosenRow = new QHBoxLayout(m_chosen);
    // The right margin of 10 is the same 10 that ChosenApplicationRow::textWidth takes off; change
    // both together.
    chosenRow->setContentsMargins(10, 10, 10, 10);
    chosenRow->addStretch();
    chosenRow->addWidget(m_change, 0, Qt::AlignVCenter);
    auto *chosenPadding = new QHBoxLayout;
    chosenPadding->setContentsMargins(20, 0, 20, 0);
    chosenPadding->addWidget(m_chosen);
    m_editorColumn->addLayout(chosenPadding);

    m_editorColumn->addWidget(makeListArea());

    m_sentence = plain::makeLabel(m_editor, { 10.5, FontWeight::regular }, white.withOpacity(0.55));
    m_sentence->setObjectName(u"sentence"_s);
    m_sentence->setWordWrap(true);
    m_sentence->setContentsMargins(20, 0, 20, 0);
    m_editorColumn->addWidget(m_sentence);
    column->addWidget(m_editor);

    connect(&m_presenter, &OpenApplicationCardPresenter::changed, this, &OpenApplicationCard::refresh);
    // Comes last because it writes to widgets made above, those of the list area included.
    refresh();
}

// Builds the search row, the spinner and the list, and returns their container for the caller to
// place. m_editor must exist by then, as it is the parent.
QWidget *OpenApplicationCard::makeListArea()
{
    m_listArea = new QWidget(m_editor);
    m_listArea->setObjectName(u"applicationList"_s);
    auto *stack = new QVBoxLayout(m_listArea);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(20, 0, 20, 0);
    searchRow->setSpacing(8);
    auto *box = new FilledBox(m_listArea, white.withOpacity(0.06), 6.0);
    auto *icon = new SymbolWidget(box);
    icon->setSymbol(OpenApplicationCardPresenter::searchSymbol.toString());
    icon->setGlyphSize(11.0);
    icon->setSymbolColour(white.withOpacity(0.4));
    icon->setFixedSize(14, 14);
    m_searchField = new QLineEdit(box);
    m_searchField->setObjectName(u"appSearchField"_s);
    m_searchField->setFrame(false);
    m_searchField->setPlaceholderText(OpenApplicationCardPresenter::searchPlaceholder.toString());
    m_searchField->setFont(paint::uiFont({ 11.0, FontWeight::regular }));
    QPalette colours = m_searchField->palette();
    // A transparent base lets the rounded box behind the field show through.
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, paint::qColor(white));
    colours.setColor(QPalette::PlaceholderText, paint::qColor(white.withOpacity(0.35)));
    m_searchField->setPalette(colours);
    // textEdited reports only what the user types. When refresh sets the text itself, nothing goes
    // back to the chooser.
    connect(
        m_searchField, &QLineEdit::textEdited, &m_presenter.chooser(), &InstalledApplicationChooser::setAppSearchText);
    auto *boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(8, 5, 8, 5);
    boxRow->setSpacing(6);
    boxRow->addWidget(icon);
    boxRow->addWidget(m_searchField, 1);
    searchRow->addWidget(box, 1);

    m_browse = new ChipButton(m_listArea);
    m_browse->setObjectName(u"browseButton"_s);
    m_browse->setSymbol(OpenApplicationCardPresenter::browseSymbol.toString());
    m_browse->setText(OpenApplicationCardPresenter::browseTitle.toString());
    m_browse->setToolTip(OpenApplicationCardPresenter::browseHelp.toString());
    m_browse->setStyle(ChipButton::Style { .font = { 10.0, FontWeight::semibold },
        .symbolSize = 10.0,
        .foreground = white.withOpacity(0.85),
        .fill = white.withOpacity(0.08),
        .cornerRadius = 6.0,
        .horizontalPadding = 8.0,
        .verticalPadding = 5.0,
        .spacing = 4.0 });
    connect(m_browse, &QAbstractButton::clicked, this, &OpenApplicationCard::browse);
    searchRow->addWidget(m_browse);
    stack->addLayout(searchRow);

    // The spinner has a row of its own so that its padding disappears along with it when refresh
    // hides the row.
    m_spinnerRow = new QWidget(m_listArea);
    m_spinner = new ApplicationScanSpinner(m_spinnerRow);
    m_spinner->setObjectName(u"spinner"_s);
    auto *spinnerRow = new QHBoxLayout(m_spinnerRow);
    spinnerRow->setContentsMargins(0, 16, 0, 16);
    spinnerRow->addStretch();
    spinnerRow->addWidget(m_spinner);
    spinnerRow->addStretch();
    stack->addWidget(m_spinnerRow);

    m_list = new ApplicationListView(m_listArea, QMargins(20, 0, 20, 0), ApplicationRowPainter::kSpacing,
        ApplicationRowPainter::kHeight, &ApplicationRowPainter::paint);
    // Only the row's application is passed on; the presenter decides what choosing it does.
    connect(m_list, &ApplicationListView::rowChosen, &m_presenter,
        [this](const ApplicationListRow &row) { m_presenter.chooseRow(row.app); });
    stack->addWidget(m_list);
    return m_listArea;
}

void OpenApplicationCard::setPickerSearching(bool searching)
{
    m_pickerSearching = searching;
    refresh();
}

// Replaces the test button, and null just removes it. Since the previous button is deleted first,
// each call needs a button other than the one now shown.
void OpenApplicationCard::setTestButton(QWidget *button)
{
    // The old button goes with the row that holds it.
    delete m_testRow;
    m_testRow = nullptr;
    if (!button)
        return;
    m_testRow = new QWidget(m_editor);
    auto *row = new QHBoxLayout(m_testRow);
    row->setContentsMargins(20, 0, 20, 0);
    // The layout makes the button a child of the row, which is how the card comes to own it.
    row->addWidget(button);
    m_editorColumn->addWidget(m_testRow);
}

void OpenApplicationCard::paintEvent(QPaintEvent *)
{
    // Only the selected card has a tinted background.
    if (!m_presenter.isSelected())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint::roundedCard(painter, QRectF(rect()), 8.0, mintTeal.withOpacity(0.08));
}

void OpenApplicationCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when the window is minimized or
    // restored. They are left out here and in hideEvent, so the presenter hears only of shows and
    // hides made by the program.
    if (!event->spontaneous())
        m_presenter.setOnScreen(true);
}

void OpenApplicationCard::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_presenter.setOnScreen(false);
}

void OpenApplicationCard::browse()
{
    // One dialog at a time: further clicks do nothing until the open one is gone.
    if (m_dialog)
        return;
    const InstalledApplicationChooser &chooser = m_presenter.chooser();
    m_dialog = new QFileDialog(window(), chooser.browseMessage(), chooser.browseFolder());
    m_dialog->setObjectName(u"browseDialog"_s);
    // The dialog deletes itself after closing, which clears m_dialog and lets the button open a
    // new one.
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setFileMode(QFileDialog::ExistingFile);
    m_dialog->setNameFilter(InstalledApplicationChooser::browseNameFilter.toString());
    m_dialog->setLabelText(QFileDialog::Accept, InstalledApplicationChooser::browsePrompt.toString());
    // Emitted only when a file is accepted, so a cancelled dialog changes nothing.
    connect(m_dialog, &QFileDialog::fileSelected, &m_presenter.chooser(),
        &InstalledApplicationChooser::chooseApplicationFile);
    // Returns at once, with the dialog modal to its window; the result arrives through the signal
    // above.
    m_dialog->open();
}

// Writes the presenter's whole state into the widgets, whatever it was that changed. It can run at
// any time after construction and as often as needed.
void OpenApplicationCard::refresh()
{
    const OpenApplicationCardPresenter &p = m_presenter;
    const bool selected = p.isSelected();
    m_header->setLook({ .selected = selected,
        .symbol = OpenApplicationCardPresenter::symbol.toString(),
        .title = OpenApplicationCardPresenter::title.toString(),
        .badge = p.nameBadge(),
        .subtitle = p.showsSubtitle(m_pickerSearching)
            ? std::optional<QString>(OpenApplicationCardPresenter::subtitle.toString())
            : std::nullopt });
    m_editor->setVisible(selected);
    update();
    // The editor is hidden now, so its contents may go stale; the refresh that follows a selection
    // fills them again.
    if (!selected)
        return;

    m_chosen->setVisible(p.showsChosenApplication());
    m_chosen->setApplication(p.chosenApplication());
    const OpenApplicationCardPresenter::ChangeButton change = p.changeButton();
    m_change->setSymbol(change.symbol);
    m_change->setText(change.title);
    // Must follow the new symbol and title, because the button's size hint depends on them.
    m_chosen->setTrailingSpace(m_change->sizeHint().width());

    const bool listShown = p.showsList();
    m_listArea->setVisible(listShown);
    // Setting the text moves the cursor to the end, so it is done only when the texts differ.
    // While the user types they normally agree, and the cursor stays put.
    if (m_searchField->text() != p.chooser().appSearchText())
        m_searchField->setText(p.chooser().appSearchText());
    // The spinner and the list take turns in the same place.
    m_spinnerRow->setVisible(p.showsSpinner());
    m_list->setVisible(!p.showsSpinner());

    // Only the rows in sight are made; the list updates in place.
    QList<ApplicationListRow> rows = p.rows();
    // Counted before the rows are moved into the model, after which the local list can no longer
    // be relied on.
    const auto count = static_cast<int>(rows.size());
    m_list->rows().setRows(std::move(rows));
    // At most 180 high; fewer rows take less.
    m_list->setFixedHeight(std::min(kListMaxHeight, m_list->contentHeight(count)));

    m_sentence->setText(p.sentence());
}

} // namespace tobrin
