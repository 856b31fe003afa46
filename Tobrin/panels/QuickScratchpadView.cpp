/*
 * Keeps the text of a scratchpad panel, the short confirmation after a copy, and the Escape key
 * that closes it. Edits enter through setText, which passes them to the store before telling
 * listeners; appear brings the stored text back the same way. Each copy leaves a pending timer id
 * in m_resets until it fires, and the destructor cancels what is left, so the scheduler has to
 * outlive the view.
 */
#include "Tobrin/panels/QuickScratchpadView.h"

#include "Tobrin/model/DisplayText.h"
#include "Tobrin/panels/ScratchpadStore.h"
#include "Tobrin/platform/Pasteboard.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/view_kit/Palette.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

using palette::mintTeal;
using palette::white;

const QuickScratchpadView::Style kStyle {
    .panelBackground = { 0.08, 0.08, 0.10, 0.96 },
    .headerBackground = { 0.09, 0.09, 0.11 },
    .editorBackground = { 0.07, 0.07, 0.09 },
    .footerBackground = { 0.08, 0.08, 0.10 },
    .divider = white.withOpacity(0.08),
    .border = mintTeal.withOpacity(0.35),
    .headerSymbol = mintTeal,
    .title = white,
    .editorText = white.withOpacity(0.95),
    .copyButtonBackground = white.withOpacity(0.08),
    .copyLabel = white.withOpacity(0.8),
    .copiedLabel = mintTeal,
    .clearLabel = white.withOpacity(0.45),
    .closeGlyph = white.withOpacity(0.6),
    .closeBackground = white.withOpacity(0.06),
    .counts = white.withOpacity(0.45),
    .hint = white.withOpacity(0.35),
    .headerSymbolFont = { 15, FontWeight::bold },
    .titleFont = { 13, FontWeight::bold, true },
    .editorFont = { 12 },
    .copySymbolFont = { 10, FontWeight::bold },
    .copyCaptionFont = { 10, FontWeight::semibold },
    .clearFont = { 10, FontWeight::medium },
    .closeFont = { 11, FontWeight::bold },
    .countsFont = { 10, FontWeight::medium },
    .hintFont = { 10 },
};

} // namespace

const QuickScratchpadView::Style &QuickScratchpadView::style() { return kStyle; }

QuickScratchpadView::QuickScratchpadView(
    ScratchpadStore &store, Pasteboard &pasteboard, Scheduler &scheduler, Dismiss onDismiss, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_pasteboard(pasteboard)
    , m_scheduler(scheduler)
    , m_onDismiss(std::move(onDismiss))
{
}

QuickScratchpadView::~QuickScratchpadView()
{
    // The callbacks capture this, so one that fired later would write to a destroyed object.
    for (const std::uint64_t id : std::as_const(m_resets))
        m_scheduler.cancel(id);
}

void QuickScratchpadView::setText(const QString &text)
{
    // An unchanged text stops here, so an editor that sets the text again on textChanged does not
    // start a loop.
    if (text == m_text)
        return;
    m_text = text;
    m_store.setText(m_text);
    Q_EMIT textChanged();
}

void QuickScratchpadView::appear()
{
    // A stored empty text counts as text and empties the view; with nothing stored, m_text stays
    // as it is.
    if (m_store.hasText())
        setText(m_store.text());
}

qsizetype QuickScratchpadView::characterCount() const { return displayLength(m_text); }

// A closing line break opens one more line: "a", break, "b", break counts 2 + 1 = 3.
qsizetype QuickScratchpadView::lineCount() const { return m_text.isEmpty() ? 0 : m_text.count(u'\n') + 1; }

QString QuickScratchpadView::countsText() const
{
    return u"%1 characters  \u2022  %2 lines"_s.arg(characterCount()).arg(lineCount());
}

void QuickScratchpadView::copyAll()
{
    m_pasteboard.clearContents();
    m_pasteboard.setPlainText(m_text);
    setCopiedFeedback(true);
    // Each press resets on its own time, so a later press does not lengthen an earlier confirmation.
    const auto id = std::make_shared<Scheduler::TimerId>();
    *id = m_scheduler.after(kCopiedFeedbackSeconds, [this, id] {
        // The id exists only once after() has returned, hence the shared pointer. With a delay of
        // 2 seconds and presses at 0 and 1, the first reset ends the confirmation at 2 and the
        // second, at 3, finds it off already.
        m_resets.removeOne(*id);
        setCopiedFeedback(false);
    });
    m_resets.append(*id);
}

void QuickScratchpadView::setCopiedFeedback(bool on)
{
    if (on == m_copiedFeedback)
        return;
    m_copiedFeedback = on;
    Q_EMIT copiedFeedbackChanged();
}

void QuickScratchpadView::dismiss()
{
    if (m_onDismiss)
        m_onDismiss();
}

bool QuickScratchpadView::handleKey(int key)
{
    if (key != Qt::Key_Escape)
        return false;
    dismiss();
    return true;
}

} // namespace tobrin
