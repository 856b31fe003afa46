/*
 * Builds the settings dialog once and then keeps it in step with its presenter. The make functions
 * create the widgets, connect their clicks to the presenter and store the pointers that refresh()
 * fills later, so all of them must have run before the first refresh(). From then on a click calls
 * the presenter, and its changed() signal brings control back to refresh(), which sets everything
 * that depends on state. The sections of both tabs exist from the start, and changing tabs only
 * shows one and hides the other.
 */
#include "Tobrin/app/settings/widgets/BackgroundSettingsSheet.h"

#include "Tobrin/app/settings/widgets/DockModeCardButton.h"
#include "Tobrin/app/settings/widgets/SettingsToggleCard.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/DarkChrome.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/PlainLabel.h"
#include "Tobrin/view_kit/widgets/SymbolWidget.h"
#include "Tobrin/view_kit/widgets/ToggleSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

using Card = BackgroundSettingsPresenter::Card;

// A band of the sheet: its fill and a hairline on one edge.
class Band : public QWidget {
public:
    // The hairline lies on top for the footer and at the bottom for the header and the tab bar, so
    // it always faces the body's side of the band.
    Band(QWidget *parent, const Srgb &fill, const Srgb &hairline, bool hairlineOnTop)
        : QWidget(parent)
        , m_fill(fill)
        , m_hairline(hairline)
        , m_onTop(hairlineOnTop)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), paint::qColor(m_fill));
        // Rows count from 0, so in a band 40 pixels high the bottom hairline is row 39. It is
        // painted after the fill, which lets a translucent hairline blend with the band's colour.
        const int y = m_onTop ? 0 : height() - 1;
        painter.fillRect(QRect(0, y, width(), 1), paint::qColor(m_hairline));
    }

private:
    Srgb m_fill;
    Srgb m_hairline;
    bool m_onTop;
};

// The banner under the keyboard cards.
class Banner : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Only the card behind the content is painted here; the shield and the two texts are child
    // widgets laid over it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paint::roundedCard(painter, QRectF(rect()), 10.0, palette::mintTeal.withOpacity(0.06),
            palette::mintTeal.withOpacity(0.25), 1.0);
    }
};

// Selection changes the weight and the two colours, while sizes and paddings stay fixed. Title and
// symbol are not part of the style, so makeTabBar() sets them once.
ChipButton::Style tabStyle(const BackgroundSettingsPresenter::TabButton &tab)
{
    return ChipButton::Style { .font = { 12.0, tab.selected ? FontWeight::bold : FontWeight::medium, true },
        .symbolSize = 11.0,
        .foreground = tab.foreground,
        .fill = tab.fill,
        .cornerRadius = 8.0,
        .horizontalPadding = 14.0,
        .verticalPadding = 6.0,
        .spacing = 6.0 };
}

// Look is filled by position, so the order here must match its fields. The card's active flag is
// left out because the presenter has already turned it into the three colours.
SettingsToggleCard::Look lookOf(const BackgroundSettingsPresenter::ToggleCard &card)
{
    return SettingsToggleCard::Look { card.symbol, card.symbolSize, card.title, card.description, card.badges,
        card.switchOn, card.switchEnabled, card.outline, card.discFill, card.symbolColour };
}

} // namespace

// The sheet owns the presenter, and m_presenter is a reference into m_owned. The pointer must
// therefore not be null, and m_owned has to be declared before m_presenter, since members are
// initialised in the order of their declaration.
BackgroundSettingsSheet::BackgroundSettingsSheet(
    std::unique_ptr<BackgroundSettingsPresenter> presenter, QWidget *parent)
    : QDialog(parent)
    , m_owned(std::move(presenter))
    , m_presenter(*m_owned)
{
    setObjectName(u"backgroundSettingsSheet"_s);
    chrome::makeSheet(*this);
    setFixedSize(kSize);
    setAutoFillBackground(true);
    // palette() is the widget's own method, while palette:: names the colour namespace; a name
    // before :: is never looked up as a function. The method gives a palette that cannot be
    // changed in place, so a copy is edited and set back. The automatic background fill uses its
    // Window colour.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, paint::qColor(palette::sheetBackground));
    colours.setColor(QPalette::Base, paint::qColor(palette::sheetBackground));
    colours.setColor(QPalette::WindowText, paint::qColor(palette::white));
    setPalette(colours);

    auto *column = new QVBoxLayout(this);
    // Without margins and spacing the bands reach the dialog's edges and touch the body.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    column->addWidget(makeTabBar());

    m_body = new QScrollArea(this);
    m_body->setObjectName(u"body"_s);
    m_body->setFrameShape(QFrame::NoFrame);
    // Hiding the bars does not stop the wheel from scrolling, so content taller than the body can
    // still be reached.
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the content follow the width of the body; otherwise it would keep the size it had when
    // it was set.
    m_body->setWidgetResizable(true);
    m_body->viewport()->setAutoFillBackground(false);
    // Made without a parent, because setWidget() below hands it over to the scroll area, which
    // then deletes it.
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *sections = new QVBoxLayout(content);
    sections->setContentsMargins(20, 20, 20, 20);
    sections->setSpacing(0);
    sections->addWidget(makeKeyboardSection());
    sections->addWidget(makeStartupSection());
    // Takes up the spare height, so a short section stays at the top. The hidden section takes no
    // room in the layout.
    sections->addStretch();
    m_body->setWidget(content);
    // The stretch of 1 gives the body all the height that the three bands leave in the fixed-size
    // dialog.
    column->addWidget(m_body, 1);
    column->addWidget(makeFooter());

    connect(&m_presenter, &BackgroundSettingsPresenter::changed, this, &BackgroundSettingsSheet::refresh);
    // The close button and "Done" both end up here, so either one accepts the dialog. There is
    // nothing to save at this point, since each change was written when it was made.
    connect(&m_presenter, &BackgroundSettingsPresenter::closeRequested, this, &QDialog::accept);
    // Nothing has emitted changed() to the sheet yet, so the first fill has to be started by hand,
    // once all the widgets exist.
    refresh();
}

QWidget *BackgroundSettingsSheet::makeHeader()
{
    auto *band = new Band(this, palette::studioBackground, palette::white.withOpacity(0.08), false);
    band->setObjectName(u"headerBar"_s);
    m_headerIcon = new SymbolWidget(band);
    m_headerIcon->setObjectName(u"headerIcon"_s);
    m_headerIcon->setBackdrop(SymbolWidget::Backdrop::roundedSquare, palette::mintTeal.withOpacity(0.15), 38, 10.0);
    m_headerIcon->setGlyphSize(17.0);
    m_headerIcon->setSymbolColour(palette::mintTeal);
    // Both labels stay empty until refresh() gives them the texts of the selected tab.
    m_headerTitle = plain::makeLabel(band, { 16.0, FontWeight::bold, true }, palette::white);
    m_headerTitle->setObjectName(u"headerTitle"_s);
    m_headerSubtitle = plain::makeLabel(band, { 11.0, FontWeight::medium }, palette::white.withOpacity(0.55));
    m_headerSubtitle->setObjectName(u"headerSubtitle"_s);

    auto *close = new ChipButton(band);
    close->setObjectName(u"closeButton"_s);
    close->setSymbol(BackgroundSettingsPresenter::closeSymbol.toString());
    close->setStyle(ChipButton::Style { .font = { 12.0, FontWeight::bold },
        .symbolSize = 12.0,
        .foreground = palette::white.withOpacity(0.6),
        .fill = palette::white.withOpacity(0.06),
        .cornerRadius = 14.0,
        .horizontalPadding = 0.0,
        .verticalPadding = 0.0 });
    // A side of 28 with a corner radius of 14, half of it, makes the button a circle.
    close->setFixedChipSize(QSize(28, 28));
    connect(close, &QAbstractButton::clicked, &m_presenter, &BackgroundSettingsPresenter::close);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(m_headerTitle);
    titles->addWidget(m_headerSubtitle);

    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(22, 16, 22, 16);
    row->setSpacing(12);
    row->addWidget(m_headerIcon, 0, Qt::AlignVCenter);
    row->addLayout(titles);
    row->addStretch();
    row->addWidget(close, 0, Qt::AlignVCenter);
    return band;
}

QWidget *BackgroundSettingsSheet::makeTabBar()
{
    auto *band = new Band(this, palette::barBackground, palette::white.withOpacity(0.06), false);
    band->setObjectName(u"tabSelectorBar"_s);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(20, 10, 20, 10);
    row->setSpacing(8);
    // Only the fixed parts of a tab are taken from this list; its colours and weight come with
    // each refresh().
    for (const BackgroundSettingsPresenter::TabButton &tab : m_presenter.tabButtons()) {
        auto *button = new ChipButton(band);
        button->setObjectName(BackgroundSettingsPresenter::tabId(tab.tab));
        button->setText(tab.title);
        button->setSymbol(tab.symbol);
        // The tab is captured by value because the loop variable refers to a temporary list that
        // is gone when the button is pressed.
        connect(
            button, &QAbstractButton::clicked, &m_presenter, [this, which = tab.tab] { m_presenter.selectTab(which); });
        // The slot is the enum value, 0 for the keyboard tab and 1 for the startup tab, and
        // refresh() finds the button by the same value.
        m_tabButtons.at(static_cast<size_t>(tab.tab)) = button;
        row->addWidget(button);
    }
    row->addStretch();
    return band;
}

QWidget *BackgroundSettingsSheet::makeKeyboardSection()
{
    // Has no parent yet; adding it to the body's layout gives it one.
    m_keyboardSection = new QWidget;
    m_keyboardSection->setObjectName(u"keyboardFlexibilitySection"_s);
    auto *stack = new QVBoxLayout(m_keyboardSection);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    for (const Card which : { Card::master, Card::functionKeys, Card::otherKeys }) {
        auto *card = new SettingsToggleCard({ .padding = 14, .discSide = 42, .titleSize = 13.0 }, m_keyboardSection);
        const QString id = BackgroundSettingsPresenter::cardId(which);
        card->setObjectName(id + u"Card"_s);
        card->toggle().setObjectName(id + u"Switch"_s);
        // clicked comes from the user's press and not from setting the checked state in code, so a
        // refresh() that updates the switch cannot write back to the profile. The toggled signal
        // would not keep the two apart. The argument is the state after the press.
        connect(&card->toggle(), &QAbstractButton::clicked, &m_presenter,
            [this, which](bool on) { m_presenter.setSwitch(which, on); });
        m_cards.at(static_cast<size_t>(which)) = card;
        stack->addWidget(card);
    }

    auto *banner = new Banner(m_keyboardSection);
    banner->setObjectName(u"preservationGuaranteeBanner"_s);
    auto *shield = new SymbolWidget(banner);
    shield->setSymbol(BackgroundSettingsPresenter::bannerSymbol.toString());
    shield->setGlyphSize(14.0);
    shield->setSymbolColour(palette::mintTeal);
    QLabel *title = plain::makeLabel(banner, { 11.0, FontWeight::bold, true }, palette::white);
    title->setObjectName(u"bannerTitle"_s);
    title->setText(BackgroundSettingsPresenter::bannerTitle.toString());
    QLabel *text = plain::makeLabel(banner, { 10.5, FontWeight::regular }, palette::white.withOpacity(0.65), true);
    text->setObjectName(u"bannerText"_s);
    text->setText(BackgroundSettingsPresenter::bannerText.toString());
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(text);
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    // Aligned to the top, the shield stays beside the title however many lines the text below it
    // takes.
    row->addWidget(shield, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    stack->addWidget(banner);
    return m_keyboardSection;
}

QWidget *BackgroundSettingsSheet::makeStartupSection()
{
    m_startupSection = new QWidget;
    m_startupSection->setObjectName(u"backgroundAndStartupSection"_s);
    auto *stack = new QVBoxLayout(m_startupSection);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);

    m_startupCard = new SettingsToggleCard({ .padding = 16, .discSide = 44, .titleSize = 14.0 }, m_startupSection);
    m_startupCard->setObjectName(u"openAtStartupCard"_s);
    m_startupCard->toggle().setObjectName(u"openAtStartupSwitch"_s);
    // As with the key switches, clicked carries the new state, which goes straight to the setter
    // as its argument.
    connect(&m_startupCard->toggle(), &QAbstractButton::clicked, &m_presenter,
        &BackgroundSettingsPresenter::setOpenAtStartup);
    stack->addWidget(m_startupCard);

    // A widget of its own around the heading and the mode cards, so that refresh() can hide them
    // all with one call.
    m_dockSection = new QWidget(m_startupSection);
    m_dockSection->setObjectName(u"startupDockBehaviorSection"_s);
    auto *dock = new QVBoxLayout(m_dockSection);
    dock->setContentsMargins(0, 0, 0, 0);
    dock->setSpacing(10);
    QLabel *heading = plain::makeLabel(m_dockSection, { 10.0, FontWeight::black }, palette::white.withOpacity(0.45));
    heading->setObjectName(u"dockHeading"_s);
    // font() gives a constant reference, so the spacing is set on a copy that is then put back.
    // AbsoluteSpacing adds 0.8 pixels between letters, not a percentage of their width.
    QFont tracked = heading->font();
    tracked.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    heading->setFont(tracked);
    heading->setContentsMargins(4, 0, 0, 0);
    heading->setText(BackgroundSettingsPresenter::startupHeading.toString());
    dock->addWidget(heading);
    auto *cards = new QVBoxLayout;
    cards->setSpacing(8);
    // The list is read here only for its modes; refresh() gives the cards their texts and colours.
    for (const BackgroundSettingsPresenter::ModeCard &mode : m_presenter.modeCards()) {
        auto *card = new DockModeCardButton(m_dockSection);
        card->setObjectName(u"dockMode."_s + rawValue(mode.mode));
        connect(card, &QAbstractButton::clicked, &m_presenter,
            [this, which = mode.mode] { m_presenter.chooseMode(which); });
        m_modeCards.at(static_cast<size_t>(mode.mode)) = card;
        cards->addWidget(card);
    }
    dock->addLayout(cards);
    stack->addWidget(m_dockSection);
    return m_startupSection;
}

QWidget *BackgroundSettingsSheet::makeFooter()
{
    auto *band = new Band(this, palette::studioBackground, palette::white.withOpacity(0.08), true);
    band->setObjectName(u"footerBar"_s);
    m_statusDot = new SymbolWidget(band);
    m_statusDot->setObjectName(u"statusDot"_s);
    // The colour is a placeholder until refresh() sets the real one. No symbol is set, so the dot
    // consists of the backdrop alone.
    m_statusDot->setBackdrop(SymbolWidget::Backdrop::disc, palette::mintTeal, 6);
    m_statusText = plain::makeLabel(band, { 11.0, FontWeight::medium }, palette::white.withOpacity(0.7));
    m_statusText->setObjectName(u"statusText"_s);

    auto *done = new ChipButton(band);
    done->setObjectName(u"doneButton"_s);
    done->setText(BackgroundSettingsPresenter::doneTitle.toString());
    done->setStyle(ChipButton::Style { .font = { 12.0, FontWeight::bold },
        .symbolSize = 0.0,
        .foreground = palette::black,
        .fill = palette::mintTeal,
        .cornerRadius = 6.0,
        .horizontalPadding = 12.0,
        .verticalPadding = 4.0 });
    connect(done, &QAbstractButton::clicked, &m_presenter, &BackgroundSettingsPresenter::close);

    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(22, 14, 22, 14);
    row->setSpacing(6);
    row->addWidget(m_statusDot, 0, Qt::AlignVCenter);
    row->addWidget(m_statusText, 0, Qt::AlignVCenter);
    row->addStretch();
    row->addWidget(done, 0, Qt::AlignVCenter);
    return band;
}

// Sets everything anew without checking what has changed, so it can run at any time after building
// and any number of times. Widgets are found by the enum value in each item, so the order of the
// presenter's lists does not matter here.
void BackgroundSettingsSheet::refresh()
{
    const BackgroundSettingsPresenter::Header header = m_presenter.header();
    m_headerIcon->setSymbol(header.symbol);
    plain::setText(*m_headerTitle, header.title);
    plain::setText(*m_headerSubtitle, header.subtitle);
    setWindowTitle(header.title);

    for (const BackgroundSettingsPresenter::TabButton &tab : m_presenter.tabButtons())
        m_tabButtons.at(static_cast<size_t>(tab.tab))->setStyle(tabStyle(tab));

    // The two sections get opposite values, so exactly one is meant to show. A third tab would
    // fall under the startup section unless this choice is extended.
    const bool keyboardTab = m_presenter.selectedTab() == SettingsTab::keyboardFlexibility;
    m_keyboardSection->setVisible(keyboardTab);
    m_startupSection->setVisible(!keyboardTab);

    for (const BackgroundSettingsPresenter::ToggleCard &card : m_presenter.cards())
        m_cards.at(static_cast<size_t>(card.card))->apply(lookOf(card));

    const BackgroundSettingsPresenter::StartupCard startup = m_presenter.startupCard();
    // The texts are constants, and only the switch state and colours vary. The switch is passed as
    // enabled in every case, because opening at startup does not depend on the master key switch.
    m_startupCard->apply(SettingsToggleCard::Look { BackgroundSettingsPresenter::startupSymbol.toString(), 22.0,
        BackgroundSettingsPresenter::startupTitle.toString(),
        BackgroundSettingsPresenter::startupDescription.toString(), { startup.badge }, startup.switchOn, true,
        startup.outline, startup.discFill, startup.symbolColour });
    // This sits inside the startup section, so on the keyboard tab it stays out of sight even when
    // set visible, and it appears when its parent does.
    m_dockSection->setVisible(m_presenter.showsDockBehaviorSection());
    for (const BackgroundSettingsPresenter::ModeCard &mode : m_presenter.modeCards())
        m_modeCards.at(static_cast<size_t>(mode.mode))->apply(mode);

    // Only the colour changes; the size of 6 must match makeFooter(), or the dot would change size
    // at the first refresh.
    m_statusDot->setBackdrop(SymbolWidget::Backdrop::disc, m_presenter.statusIndicatorColor(), 6);
    plain::setText(*m_statusText, m_presenter.statusSummaryText());
}

} // namespace tobrin
