/*
 * Shows a shortcut recorder and passes clicks back to it. The constructor builds the lasting parts
 * once, and refresh fills them from the recorder at the start and on each changed signal. The
 * button handlers only call the recorder and touch no widget themselves, so what is on screen
 * follows from the recorder's state. Only the shortcut rows are rebuilt, and only when their
 * summary differs from the one last drawn. Key presses arrive through a RecorderKeyCapture child
 * while a recording runs; hiding the view within the program or destroying it stops the recording.
 */
#include "Tobrin/configuration_views/widgets/ShortcutRecorderView.h"

#include "Tobrin/configuration_views/widgets/PickerPainting.h"
#include "Tobrin/configuration_views/widgets/RecorderKeyCapture.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/BadgeWidget.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"
#include "Tobrin/view_kit/widgets/FlowLayout.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SymbolWidget.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

const Srgb kRed = palette::systemRed;

// A rounded fill with an optional outline behind its children.
class Box : public QWidget {
public:
    Box(QWidget *parent, double radius, Srgb fill, Srgb stroke = palette::clear)
        : QWidget(parent)
        , m_radius(radius)
        , m_fill(fill)
        , m_stroke(stroke)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline's width follows the stroke's opacity: a fully transparent stroke gets width
        // 0, any other gets 1.
        paint::roundedCard(painter, QRectF(rect()), m_radius, m_fill, m_stroke, m_stroke.opacity > 0.0 ? 1.0 : 0.0);
    }

private:
    double m_radius;
    Srgb m_fill;
    Srgb m_stroke;
};

// The red dot of a row waiting for its new key.
class Dot : public QWidget {
public:
    explicit Dot(QWidget *parent)
        : QWidget(parent)
    {
        // The fixed size keeps the layout from stretching the dot when the text beside it is
        // taller.
        setFixedSize(6, 6);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paint::disc(painter, QRectF(rect()).center(), 6.0, kRed);
    }
};

// Without a focus policy a click does not move the keyboard focus onto the button, so a Space
// pressed afterwards, perhaps as the key to record, does not click it again. The parent owns the
// button.
ChipButton *makeButton(QWidget *parent, const QString &name, const ChipButton::Style &style)
{
    auto *button = new ChipButton(parent);
    button->setObjectName(name);
    button->setStyle(style);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A chip that only shows something: it takes no click and no focus.
ChipButton *makeTag(QWidget *parent, const QString &name, const QString &text, const ChipButton::Style &style)
{
    ChipButton *tag = makeButton(parent, name, style);
    tag->setText(text);
    // The cursor matters for a tag that is made to take the pointer after all, as a row's key text
    // is.
    tag->setCursor(Qt::ArrowCursor);
    tag->setAttribute(Qt::WA_TransparentForMouseEvents);
    return tag;
}

// Letter spacing belongs to the font, so a copy of the label's font is changed and set back. The
// spacing is absolute: half a pixel is added after each letter, whatever the font size.
QLabel *makeTrackedLabel(QWidget *parent, const FontSpec &font, const Srgb &colour)
{
    QLabel *label = plain::makeLabel(parent, font, colour);
    QFont spaced = label->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    label->setFont(spaced);
    return label;
}

// Only the font weight and the colours depend on `selected`. Padding, radius and stroke width are
// the same in both states, so choosing a mode does not change the height of the chip's frame.
ChipButton::Style modeStyle(bool selected)
{
    return ChipButton::Style { .font = { 11.0, selected ? FontWeight::bold : FontWeight::medium },
        .symbolSize = 10.0,
        .foreground = selected ? palette::black : palette::white.withOpacity(0.8),
        .fill = selected ? palette::mintTeal : palette::white.withOpacity(0.06),
        .stroke = selected ? palette::mintTeal : palette::white.withOpacity(0.1),
        .strokeWidth = 1.0,
        .cornerRadius = 6.0,
        .horizontalPadding = 10.0,
        .verticalPadding = 5.0,
        .spacing = 5.0 };
}

} // namespace

// The view owns the recorder, and m_recorder refers to the owned object, so the pointer must not
// be null. Members are initialised in the order of their declaration: m_owned has to be declared
// before m_recorder.
ShortcutRecorderView::ShortcutRecorderView(std::unique_ptr<ShortcutRecorder> recorder, const NativeKeyReader *keyReader,
    KeyGrabPlanner *keyGrabs, QWidget *parent)
    : QWidget(parent)
    , m_owned(std::move(recorder))
    , m_recorder(*m_owned)
{
    setObjectName(u"recorder"_s);
    // The view is the capture's parent for two reasons: it deletes the capture, and the capture
    // takes keys only for the window its parent widget is in.
    m_capture = new RecorderKeyCapture(m_recorder, keyReader, keyGrabs, this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(10);
    column->addWidget(makeSelector());
    // The rows have a container of their own, so refreshRows can clear all its direct children
    // without touching the other parts of the column.
    m_rows = new QWidget(this);
    m_rows->setObjectName(u"rows"_s);
    m_rowLayout = new QVBoxLayout(m_rows);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(6);
    column->addWidget(m_rows);
    column->addWidget(makeBanner());
    column->addWidget(makeStrip());
    column->addWidget(makePresets());
    column->addWidget(makeTestRow());
    m_tip = plain::makeLabel(this, { 9.5, FontWeight::regular }, palette::white.withOpacity(0.42), true);
    m_tip->setObjectName(u"tip"_s);
    m_tip->setContentsMargins(0, 2, 0, 0);
    // The tip is the same in every state, so it is set once and refresh leaves it alone.
    m_tip->setText(ShortcutRecorder::tip.toString());
    column->addWidget(m_tip);

    connect(&m_recorder, &ShortcutRecorder::changed, this, &ShortcutRecorderView::refresh);
    // This has to come after all the make functions, because refresh uses the widgets they store.
    // It fills in the texts and visibility they leave open.
    refresh();
}

// The recorder is destroyed with the view's members, while the capture, a child object, lives on
// until the base class deletes its children. Stopping here ends the recording while both still
// exist.
ShortcutRecorderView::~ShortcutRecorderView() { m_recorder.stopRecording(); }

void ShortcutRecorderView::hideEvent(QHideEvent *event)
{
    // Taken off the screen (not a minimised window): the recording ends and the keys go back to the program.
    if (!event->spontaneous())
        m_recorder.stopRecording();
    QWidget::hideEvent(event);
}

// Builds the box for choosing how several keys are played. Both buttons start in the unselected
// style; refresh sets the title, the description, the selected button and whether the box shows at
// all.
QWidget *ShortcutRecorderView::makeSelector()
{
    m_selector = new Box(this, 7.0, palette::white.withOpacity(0.04));
    m_selector->setObjectName(u"selector"_s);
    auto *stack = new QVBoxLayout(m_selector);
    stack->setContentsMargins(8, 8, 8, 8);
    stack->setSpacing(5);
    m_selectorTitle = makeTrackedLabel(m_selector, { 9.0, FontWeight::bold }, palette::white.withOpacity(0.45));
    m_selectorTitle->setObjectName(u"selectorTitle"_s);
    stack->addWidget(m_selectorTitle);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    struct ModeButton {
        MultiKeyPlaybackMode mode;
        QStringView name, symbol, text;
    };
    for (const ModeButton &b :
        { ModeButton { MultiKeyPlaybackMode::simultaneous, u"allAtOnce", u"bolt.horizontal.fill", u"All at once" },
            ModeButton {
                MultiKeyPlaybackMode::sequential, u"inSequence", u"arrow.right.circle.fill", u"In sequence" } }) {
        ChipButton *button = makeButton(m_selector, b.name.toString(), modeStyle(false));
        button->setSymbol(b.symbol.toString());
        button->setText(b.text.toString());
        // The mode is copied into the handler because `b` refers to an element of a temporary list
        // that is gone after the loop.
        connect(
            button, &QAbstractButton::clicked, this, [this, mode = b.mode] { m_recorder.choosePlaybackMode(mode); });
        // The enumerator's value is the button's index, here and in refresh. A further mode needs
        // a slot in this container as well as an entry in both loops.
        m_modeButtons.at(static_cast<std::size_t>(b.mode)) = button;
        buttons->addWidget(button);
    }
    buttons->addStretch();
    stack->addLayout(buttons);
    m_description
        = plain::makeLabel(m_selector, { 9.5, FontWeight::regular }, palette::mintTeal.withOpacity(0.85), true);
    m_description->setObjectName(u"description"_s);
    stack->addWidget(m_description);
    return m_selector;
}

// Builds the bar that refresh shows while a recording runs; its prompt comes from the recorder.
QWidget *ShortcutRecorderView::makeBanner()
{
    m_banner = new Box(this, 7.0, kRed.withOpacity(0.18), kRed.withOpacity(0.6));
    m_banner->setObjectName(u"banner"_s);
    auto *line = new QHBoxLayout(m_banner);
    line->setContentsMargins(10, 6, 10, 6);
    line->setSpacing(8);
    auto *symbol = new SymbolWidget(m_banner);
    symbol->setSymbol(u"record.circle.fill"_s);
    symbol->setGlyphSize(12.0);
    symbol->setSymbolColour(kRed);
    // The fixed size leaves the wrapping prompt to give way when the line is tight, not the
    // symbol.
    symbol->setFixedSize(14, 14);
    // The prompt wraps rather than widening the picker.
    m_prompt = plain::makeLabel(m_banner, { 11.0, FontWeight::bold }, palette::white, true);
    m_prompt->setObjectName(u"prompt"_s);
    // A symbol size of 0 goes with the chips of this view that are given no symbol.
    ChipButton *done = makeButton(m_banner, u"doneButton"_s,
        ChipButton::Style { .font = { 10.0, FontWeight::bold },
            .symbolSize = 0.0,
            .foreground = palette::black,
            .fill = palette::mintTeal,
            .cornerRadius = 5.0,
            .horizontalPadding = 8.0,
            .verticalPadding = 3.0 });
    done->setText(u"Done"_s);
    // Done only stops the recording. The banner itself is hidden by the next refresh, which finds
    // isRecording false.
    connect(done, &QAbstractButton::clicked, this, [this] { m_recorder.stopRecording(); });
    line->addWidget(symbol);
    line->addWidget(m_prompt);
    line->addStretch();
    line->addWidget(done);
    return m_banner;
}

QWidget *ShortcutRecorderView::makeStrip()
{
    // The buttons keep their whole texts; where they do not fit the picker's width side by side, they wrap.
    auto *strip = new QWidget(this);
    strip->setObjectName(u"strip"_s);
    auto *buttons = new FlowLayout(strip, 8, 6);
    m_record = makeButton(this, u"recordButton"_s,
        ChipButton::Style { .font = { 11.0, FontWeight::bold, true },
            .symbolSize = 11.0,
            .foreground = palette::white,
            .symbolColour = palette::mintTeal,
            .fill = palette::mintTeal.withOpacity(0.12),
            .stroke = palette::mintTeal.withOpacity(0.4),
            .strokeWidth = 1.0,
            .cornerRadius = 7.0,
            .horizontalPadding = 10.0,
            .verticalPadding = 6.0 });
    // The text is missing here on purpose of refresh, which takes it from the recorder since it
    // can change with the state.
    m_record->setSymbol(u"plus.circle.fill"_s);
    connect(m_record, &QAbstractButton::clicked, this, [this] { m_recorder.startSingleCapture(); });
    m_sequence = makeButton(this, u"sequenceButton"_s,
        ChipButton::Style { .font = { 10.5, FontWeight::medium },
            .symbolSize = 10.0,
            .foreground = palette::white.withOpacity(0.75),
            .fill = palette::white.withOpacity(0.06),
            .cornerRadius = 7.0,
            .horizontalPadding = 8.0,
            .verticalPadding = 6.0 });
    m_sequence->setSymbol(u"record.circle"_s);
    m_sequence->setText(u"Record sequence"_s);
    // Tooltips treat text that looks like markup as rich text; escaping makes sure it is shown as
    // written.
    m_sequence->setToolTip(
        u"Press multiple keys on your keyboard one after another to record a multi-key combo"_s.toHtmlEscaped());
    connect(m_sequence, &QAbstractButton::clicked, this, [this] { m_recorder.startSequenceCapture(); });
    m_clear = makeButton(this, u"clearButton"_s,
        ChipButton::Style { .font = { 10.0, FontWeight::medium },
            .symbolSize = 0.0,
            .foreground = palette::white.withOpacity(0.5),
            .fill = palette::clear,
            .cornerRadius = 0.0,
            .horizontalPadding = 6.0,
            .verticalPadding = 6.0 });
    m_clear->setText(u"Clear"_s);
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_recorder.clear(); });
    // The buttons were made as children of the view; adding them to this layout makes the strip
    // their parent.
    buttons->addWidget(m_record);
    buttons->addWidget(m_sequence);
    buttons->addWidget(m_clear);
    return strip;
}

QWidget *ShortcutRecorderView::makePresets()
{
    auto *section = new QWidget(this);
    section->setObjectName(u"presets"_s);
    auto *stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    QLabel *heading = makeTrackedLabel(section, { 8.5, FontWeight::bold }, palette::white.withOpacity(0.35));
    heading->setText(u"QUICK MULTI-KEY PRESETS"_s);
    stack->addWidget(heading);

    // The pills wrap onto further lines inside the width the card gives; they never widen it.
    auto *strip = new QWidget(section);
    strip->setObjectName(u"presetPills"_s);
    auto *pills = new FlowLayout(strip, 6, 6);
    // The presets are read once, and each pill keeps only its index. applyPreset has to find the
    // same preset under that index, so the list must keep its order while the view exists. refresh
    // does not touch this section.
    const QList<ShortcutRecorder::Preset> presets = ShortcutRecorder::presets();
    for (qsizetype i = 0; i < presets.size(); ++i) {
        // Pills are named by index from 0, so the first is "preset.0".
        ChipButton *pill = makeButton(strip, u"preset.%1"_s.arg(i),
            ChipButton::Style { .font = { 9.5, FontWeight::medium, true },
                .symbolSize = 0.0,
                .foreground = palette::white.withOpacity(0.8),
                .fill = palette::white.withOpacity(0.06),
                .stroke = palette::white.withOpacity(0.1),
                .strokeWidth = 1.0,
                .cornerRadius = 5.0,
                .horizontalPadding = 7.0,
                .verticalPadding = 4.0 });
        pill->setText(presets.at(i).title);
        connect(pill, &QAbstractButton::clicked, this, [this, i] { m_recorder.applyPreset(i); });
        pills->addWidget(pill);
    }
    stack->addWidget(strip);
    return section;
}

// Builds the row that refresh shows or hides as a whole; hiding it also hides the feedback,
// whatever its own state.
QWidget *ShortcutRecorderView::makeTestRow()
{
    m_testRow = new QWidget(this);
    m_testRow->setObjectName(u"testRow"_s);
    // The feedback stands beside the button where it fits, else on a line of its own under it.
    auto *line = new FlowLayout(m_testRow, 8, 6);
    m_test = makeButton(m_testRow, u"testButton"_s,
        ChipButton::Style { .font = { 11.0, FontWeight::bold },
            .symbolSize = 9.0,
            .foreground = palette::mintTeal,
            .fill = palette::mintTeal.withOpacity(0.12),
            .stroke = palette::mintTeal.withOpacity(0.35),
            .strokeWidth = 1.0,
            .cornerRadius = 6.0,
            .horizontalPadding = 10.0,
            .verticalPadding = 5.0,
            .spacing = 5.0 });
    m_test->setSymbol(u"play.fill"_s);
    connect(m_test, &QAbstractButton::clicked, this, [this] { m_recorder.test(); });
    // Beside the button as long as there is room; a text too long for the card ends in an ellipsis.
    m_feedback = makeTag(m_testRow, u"feedback"_s, QString(),
        ChipButton::Style { .font = { 10.0, FontWeight::semibold },
            .symbolSize = 10.0,
            .foreground = palette::mintTeal,
            .fill = palette::clear,
            .cornerRadius = 0.0,
            .horizontalPadding = 0.0,
            .verticalPadding = 0.0,
            .spacing = 4.0 });
    m_feedback->setSymbol(u"checkmark.circle.fill"_s);
    line->addWidget(m_test);
    line->addWidget(m_feedback);
    return m_testRow;
}

// The changed signal does not say what changed, so each run reads the recorder anew and brings all
// the changeable parts in line with it.
void ShortcutRecorderView::refresh()
{
    const MultiKeyPlaybackMode mode = m_recorder.playbackMode();

    m_selector->setVisible(m_recorder.showsPlaybackSelector());
    plain::setText(*m_selectorTitle, m_recorder.playbackTitle());
    // Both buttons are restyled each time, so the one chosen before loses its fill. With the mode
    // sequential, "allAtOnce" gets the plain style and "inSequence" the filled one.
    for (MultiKeyPlaybackMode each : { MultiKeyPlaybackMode::simultaneous, MultiKeyPlaybackMode::sequential })
        m_modeButtons.at(static_cast<std::size_t>(each))->setStyle(modeStyle(each == mode));
    plain::setText(*m_description, m_recorder.playbackDescription());

    refreshRows();

    m_banner->setVisible(m_recorder.isRecording());
    plain::setText(*m_prompt, m_recorder.bannerPrompt());
    // The text is set only when it differs, so a refresh for some other change leaves the button
    // alone.
    if (m_record->text() != m_recorder.recordButtonText())
        m_record->setText(m_recorder.recordButtonText());
    m_sequence->setVisible(m_recorder.showsSequenceButton());
    m_clear->setVisible(m_recorder.showsClearButton());

    m_testRow->setVisible(m_recorder.showsTest());
    if (m_test->text() != m_recorder.testButtonText())
        m_test->setText(m_recorder.testButtonText());
    const std::optional<QString> &feedback = m_recorder.testFeedback();
    m_feedback->setVisible(feedback.has_value());
    // Missing feedback counts as an empty text, so the hidden tag does not keep an old message.
    if (m_feedback->text() != feedback.value_or(QString()))
        m_feedback->setText(feedback.value_or(QString()));
}

// Rebuilds the rows from the recorder if a summary of them differs from the one last drawn.
// Anything new that a row displays has to go into that summary too, or a change to it alone would
// not reach the screen.
void ShortcutRecorderView::refreshRows()
{
    const QList<ShortcutRecorder::Row> rows = m_recorder.rows();
    // Row i and shortcut i belong together: the loop below reads both lists with the same index,
    // so there must be at least as many shortcuts as rows.
    const QList<CustomShortcut> list = m_recorder.shortcuts();
    QStringList shown;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ShortcutRecorder::Row &row = rows.at(i);
        // A waiting row with badge "2", chips "a" and "b" and key text "K" gives "<id>|2|a b|K|w".
        // The id tells apart shortcuts that look the same. All places are filled in one call, so a
        // "%1" inside a key's name is not replaced in turn.
        shown.append(u"%1|%2|%3|%4|%5"_s.arg(
            list.at(i).id.toString(), row.badge, row.chips.join(u' '), row.keyText, row.waiting ? u"w"_s : u""_s));
    }
    // Unchanged rows stay as they are, so a refresh for the test button's text, say, does not
    // replace a row under the pointer.
    if (shown == m_shownRows)
        return;
    m_shownRows = shown;
    // The rows hold nothing being typed, so they are made again; the button pressed may be in an old row, which
    // goes once that press is over.
    for (QWidget *old : m_rows->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // The old row is deleted only later, so it is hidden and taken out of the layout now. Its
        // name is cleared so that a search for "row.0" finds the new row. If a second refresh
        // meets it again before then, the repeated deleteLater does no harm.
        old->hide();
        old->setObjectName(QString());
        m_rowLayout->removeWidget(old);
        old->deleteLater();
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ShortcutRecorder::Row &shownRow = rows.at(i);
        // A row waiting for its key gets a red tint and a full red outline; the others get a faint
        // white one.
        auto *row = new Box(m_rows, 6.0, shownRow.waiting ? kRed.withOpacity(0.1) : palette::white.withOpacity(0.05),
            shownRow.waiting ? kRed : palette::white.withOpacity(0.08));
        row->setObjectName(u"row.%1"_s.arg(i));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(8, 5, 8, 5);
        line->setSpacing(8);

        auto *badge = new BadgeWidget(row);
        badge->setObjectName(u"badge"_s);
        badge->setBadge(Badge { .text = shownRow.badge,
            .foreground = palette::mintTeal,
            .background = palette::mintTeal.withOpacity(0.15),
            .font = { 9.0, FontWeight::bold },
            .horizontalPadding = 5.0,
            .verticalPadding = 2.0,
            .cornerRadius = 4.0 });
        // The row's number stays whole; the key's name gives way first.
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        line->addWidget(badge);

        if (shownRow.waiting) {
            auto *waiting = new Box(row, 5.0, kRed.withOpacity(0.15));
            waiting->setObjectName(u"waiting"_s);
            auto *inner = new QHBoxLayout(waiting);
            inner->setContentsMargins(8, 4, 8, 4);
            inner->setSpacing(5);
            inner->addWidget(new Dot(waiting));
            QLabel *text = plain::makeLabel(waiting, { 11.0, FontWeight::bold }, kRed);
            text->setObjectName(u"waitingText"_s);
            text->setText(u"Press key..."_s);
            inner->addWidget(text);
            // The stretch gives the cell the spare width, which keeps the buttons at the right,
            // while the alignment leaves the box at its own size on the left.
            line->addWidget(waiting, 1, Qt::AlignLeft);
        } else {
            auto *key = new QHBoxLayout;
            key->setSpacing(4);
            for (qsizetype c = 0; c < shownRow.chips.size(); ++c) {
                ChipButton *chip = makeTag(row, u"chip.%1"_s.arg(c), shownRow.chips.at(c),
                    ChipButton::Style { .font = { 10.0, FontWeight::semibold },
                        .symbolSize = 0.0,
                        .foreground = palette::white.withOpacity(0.85),
                        .fill = palette::white.withOpacity(0.12),
                        .cornerRadius = 3.5,
                        .horizontalPadding = 0.0,
                        .verticalPadding = 0.0 });
                // With no padding and one fixed size, the chips form equal squares whatever
                // character they hold.
                chip->setFixedChipSize(QSize(17, 17));
                key->addWidget(chip);
            }
            ChipButton *keyText = makeTag(row, u"keyText"_s, shownRow.keyText,
                ChipButton::Style { .font = { 11.0, FontWeight::bold, true },
                    .symbolSize = 0.0,
                    .foreground = palette::white,
                    .fill = palette::white.withOpacity(0.12),
                    .cornerRadius = 4.0,
                    .horizontalPadding = 6.0,
                    .verticalPadding = 2.0 });
            // A long key name (one read from the mappings file) ends in an ellipsis rather than widening the
            // panel; it takes the pointer so that its tooltip gives the name whole.
            keyText->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
            keyText->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            key->addWidget(keyText);
            // The key takes the room up to the buttons and stands at its left; no empty stretch costs spacing
            // beside it when the row is tight.
            key->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            line->addLayout(key, 1);
        }

        ChipButton *rerecord = makeButton(row, u"rerecordButton"_s,
            ChipButton::Style { .symbolSize = 10.0,
                .foreground = palette::white.withOpacity(0.6),
                .fill = palette::white.withOpacity(0.06),
                .cornerRadius = 4.0 });
        rerecord->setSymbol(u"pencil"_s);
        rerecord->setFixedChipSize(QSize(20, 20));
        rerecord->setToolTip(u"Re-record this key"_s);
        // The index is fixed when the row is made. It stays right because a removal changes the
        // summary and all rows are made again: when the first of three goes, the second is rebuilt
        // with index 0.
        connect(rerecord, &QAbstractButton::clicked, this, [this, i] { m_recorder.startRerecord(i); });
        ChipButton *remove = makeButton(row, u"removeButton"_s,
            ChipButton::Style { .symbolSize = 10.0,
                .foreground = kRed.withOpacity(0.8),
                .fill = kRed.withOpacity(0.1),
                .cornerRadius = 4.0 });
        remove->setSymbol(u"trash"_s);
        remove->setFixedChipSize(QSize(20, 20));
        remove->setToolTip(u"Remove this key"_s);
        // If the recorder signals the change from within removeRow, refreshRows runs inside this
        // click and retires the very row this button is in.
        connect(remove, &QAbstractButton::clicked, this, [this, i] { m_recorder.removeRow(i); });
        line->addWidget(rerecord);
        line->addWidget(remove);
        m_rowLayout->addWidget(row);
        // A widget made under a parent already on screen starts hidden; showing it here makes it
        // appear with this refresh.
        row->show();
    }
    m_rows->setVisible(!rows.isEmpty());
}

} // namespace tobrin
