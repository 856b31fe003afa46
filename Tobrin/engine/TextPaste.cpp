#include "Tobrin/engine/TextPaste.h"

#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/platform/Pasteboard.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {
// The longest a read's word stays when nothing ends it sooner; a read ends long before.
constexpr double kWaitTextSeconds = 600;
} // namespace

TextPaste::TextPaste(Pasteboard &pasteboard, KeySynthesizer &keys, Scheduler &scheduler, const Workspace &workspace,
    StatusLine &statusLine)
    : m_pasteboard(pasteboard)
    , m_scheduler(scheduler)
    , m_statusLine(statusLine)
    , m_chord(
          pasteboard, keys, scheduler, workspace, [&statusLine](const QString &text) { statusLine.showFailure(text); })
{
    // Another press's word took the line while the read went on, and has gone: the read says so again, on a later
    // turn so that every view hears the line clear first.
    m_lineChanged = QObject::connect(&statusLine, &StatusLine::textChanged, &statusLine, [this](const QString &text) {
        if (!text.isNull() || m_waitNoticeShown == 0 || m_waitNoticeTimer != 0)
            return;
        m_waitNoticeTimer = m_scheduler.after(0, [this] {
            m_waitNoticeTimer = 0;
            if (m_statusLine.text().isNull())
                showWaitNotice();
        });
    });
}

TextPaste::~TextPaste()
{
    QObject::disconnect(m_lineChanged);
    if (m_waitNoticeTimer != 0)
        m_scheduler.cancel(m_waitNoticeTimer);
    if (m_restorePending)
        restore();
}

void TextPaste::pasteText(const QString &text)
{
    // While a restore is pending the pasteboard holds our text: what it held before is known already.
    if (m_restorePending) {
        paste(text);
        return;
    }
    const bool reading = !m_waiting.isEmpty();
    m_waiting.append(text);
    if (reading)
        return;
    m_pasteboard.readText({ .selection = PasteboardSelection::clipboard,
                              .maxBytes = PasteChord::kKeptTextLimit,
                              .timeout = kReadTimeout },
        [self = std::weak_ptr(m_self)](PasteboardText read) {
            if (const auto paste = self.lock())
                (*paste)->textRead(std::move(read));
        });
    m_waitNoticeTimer = m_scheduler.after(kWaitNotice, [this] {
        m_waitNoticeTimer = 0;
        showWaitNotice();
    });
}

void TextPaste::showWaitNotice()
{
    // Shown until the read ends, however long its owner keeps answering.
    m_statusLine.show(kWaitText.toString(), kWaitTextSeconds);
    m_waitNoticeShown = m_statusLine.shownTexts();
}

void TextPaste::endWaitNotice()
{
    if (m_waitNoticeTimer != 0)
        m_scheduler.cancel(std::exchange(m_waitNoticeTimer, 0));
    if (std::exchange(m_waitNoticeShown, 0) == m_statusLine.shownTexts())
        m_statusLine.show(QString(), 0);
}

void TextPaste::textRead(PasteboardText read)
{
    // Never empty: a read is asked for only with a text waiting.
    const QStringList waiting = std::exchange(m_waiting, {});
    endWaitNotice();
    const std::optional<QString> problem = PasteChord::notKept(read, u"Clipboard"_s);
    if (problem)
        m_statusLine.showFailure(*problem);
    // A secret is never read, so never put back: it leaves with the paste.
    const bool keep = !problem && read.text && !read.concealed;
    for (const QString &text : waiting)
        paste(text);
    if (keep) {
        m_saved = std::move(*read.text);
        m_restorePending = true;
        // Put back even when the pasteboard changed meanwhile.
        m_chord.whenTaken([this] { restore(); });
    }
    for (const std::function<void()> &then : std::exchange(m_whenIdle, {}))
        m_chord.whenIdle(then);
}

void TextPaste::paste(const QString &text)
{
    m_pasteboard.clearContents();
    m_pasteboard.setPlainText(text);
    // The paste goes to whatever is frontmost now, after any activation of the target. A restore pending waits
    // for this text to be taken instead.
    m_chord.send(text);
}

void TextPaste::restore()
{
    m_restorePending = false;
    m_pasteboard.clearContents();
    m_pasteboard.setPlainText(std::exchange(m_saved, QString()));
}

void TextPaste::whenIdle(std::function<void()> then)
{
    if (!m_waiting.isEmpty())
        m_whenIdle.push_back(std::move(then));
    else
        m_chord.whenIdle(std::move(then));
}

} // namespace tobrin
