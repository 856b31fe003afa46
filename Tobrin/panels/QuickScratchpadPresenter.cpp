/*
 * Keeps the scratchpad's text in step with its store and works out what the panel displays around
 * it. Edits, clearing, the first appearance and a rejoined file all go through setText(), which
 * stores a changed text and then signals it. Copying runs beside this, with one reset timer per
 * press kept in m_resets. Closing is handed to the callback given at construction.
 */
#include "Tobrin/panels/QuickScratchpadPresenter.h"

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

const QuickScratchpadPresenter::Style kStyle {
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

const QuickScratchpadPresenter::Style &QuickScratchpadPresenter::style() { return kStyle; }

QuickScratchpadPresenter::QuickScratchpadPresenter(
    ScratchpadStore &store, Pasteboard &pasteboard, Scheduler &scheduler, Dismiss onDismiss, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_pasteboard(pasteboard)
    , m_scheduler(scheduler)
    , m_onDismiss(std::move(onDismiss))
{
    // hint() asks the file for its state each time, so passing the signal on is enough to refresh
    // it.
    connect(&m_store.file(), &PanelDataFile::failingChanged, this, &QuickScratchpadPresenter::hintChanged);
    // The file's text joined what was typed meanwhile: the editor shows both, and goes on from there.
    connect(&m_store.file(), &PanelDataFile::rejoined, this, [this] {
        if (m_store.hasText())
            setText(m_store.text());
    });
}

QString QuickScratchpadPresenter::hint() const { return (m_store.file().failing() ? kUnsavedHint : kHint).toString(); }

QuickScratchpadPresenter::~QuickScratchpadPresenter()
{
    // A reset still due would call into a destroyed presenter.
    for (const std::uint64_t id : std::as_const(m_resets))
        m_scheduler.cancel(id);
}

void QuickScratchpadPresenter::setText(const QString &text)
{
    // An equal text ends here, so an editor that answers textChanged by setting the same text
    // causes no loop and no further save.
    if (text == m_text)
        return;
    m_text = text;
    // Stored before the signal, so a receiver that reads the store finds the new text.
    m_store.setText(m_text);
    Q_EMIT textChanged();
}

void QuickScratchpadPresenter::appear()
{
    // With nothing stored the current text stays, and no empty text is written to the store.
    if (m_store.hasText())
        setText(m_store.text());
}

qsizetype QuickScratchpadPresenter::characterCount() const { return displayLength(m_text); }

// "a\nb\n" holds two line feeds and so counts as 3 lines.
qsizetype QuickScratchpadPresenter::lineCount() const { return m_text.isEmpty() ? 0 : m_text.count(u'\n') + 1; }

QString QuickScratchpadPresenter::countsText() const
{
    return u"%1 characters  \u2022  %2 lines"_s.arg(characterCount()).arg(lineCount());
}

void QuickScratchpadPresenter::copyAll()
{
    m_pasteboard.clearContents();
    m_pasteboard.setPlainText(m_text);
    // Presses at 0 s and 1 s set resets for 1.2 s and 2.2 s: the first ends the confirmation, and
    // the second changes nothing unless another press has turned it on again.
    setCopiedFeedback(true);
    // Each press resets on its own time, so a later press does not lengthen an earlier confirmation.
    const auto id = std::make_shared<Scheduler::TimerId>();
    *id = m_scheduler.after(kCopiedFeedbackSeconds, [this, id] {
        // A reset that has run leaves the list, so the destructor cancels only those still due.
        m_resets.removeOne(*id);
        setCopiedFeedback(false);
    });
    m_resets.append(*id);
}

void QuickScratchpadPresenter::setCopiedFeedback(bool on)
{
    // Signals only real changes, so repeated presses and late resets cause no redraw.
    if (on == m_copiedFeedback)
        return;
    m_copiedFeedback = on;
    Q_EMIT copiedFeedbackChanged();
}

void QuickScratchpadPresenter::dismiss()
{
    if (m_onDismiss)
        m_onDismiss();
}

bool QuickScratchpadPresenter::handleKey(int key)
{
    // Other keys are reported as unused, leaving them to the caller.
    if (key != Qt::Key_Escape)
        return false;
    dismiss();
    return true;
}

} // namespace tobrin
