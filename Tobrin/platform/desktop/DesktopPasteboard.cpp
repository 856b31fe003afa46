/*
 * Puts text on Qt's clipboard and selection and reads it back, with a change count for the
 * clipboard alone. A read goes to the installed reader first, unless this program owns the text,
 * and falls back to the toolkit; that fallback delivers its result through the event loop. Without
 * a QGuiApplication the clipboard pointer stays null, which the methods check before using it.
 */
#include "Tobrin/platform/desktop/DesktopPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

namespace {

QClipboard::Mode modeOf(PasteboardSelection selection)
{
    return selection == PasteboardSelection::clipboard ? QClipboard::Clipboard : QClipboard::Selection;
}

} // namespace

DesktopPasteboard::DesktopPasteboard(QObject *parent)
    : QObject(parent)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return;
    m_clipboard = QGuiApplication::clipboard();
    // Selection changes are left out, just as setSelectionText() leaves the count alone.
    connect(m_clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            ++m_changeCount;
    });
}

void DesktopPasteboard::clearContents()
{
    if (m_clipboard == nullptr)
        return;
    m_clipboard->clear(QClipboard::Clipboard);
    // The clipboard's own change notice may count the same write again, so a different count means
    // a change, not a number of writes.
    ++m_changeCount;
}

bool DesktopPasteboard::setPlainText(const QString &text)
{
    if (m_clipboard == nullptr)
        return false;
    m_clipboard->setText(text, QClipboard::Clipboard);
    ++m_changeCount;
    return true;
}

bool DesktopPasteboard::setSelectionText(const QString &text)
{
    if (m_clipboard == nullptr || !m_clipboard->supportsSelection())
        return false;
    m_clipboard->setText(text, QClipboard::Selection);
    return true;
}

void DesktopPasteboard::clearSelection()
{
    if (m_clipboard != nullptr && m_clipboard->supportsSelection())
        m_clipboard->clear(QClipboard::Selection);
}

void DesktopPasteboard::readText(const PasteboardRequest &request, TextRead done)
{
    // What the program holds itself is at hand: asking the server for it would only make the main thread answer.
    const bool ours = m_clipboard != nullptr
        && (request.selection == PasteboardSelection::clipboard ? m_clipboard->ownsClipboard()
                                                                : m_clipboard->ownsSelection());
    // The reader gets `done` by reference and must not call it when it returns false, since the
    // fallback below still calls it.
    if (!ours && m_reader && m_reader(request, done))
        return;
    // The text is read now, while the capture is built; only the call to `done` is queued, so it
    // cannot run before readText() returns. Without a clipboard it receives an empty result.
    QMetaObject::invokeMethod(
        this, [done = std::move(done), found = readThroughToolkit(request)] { done(found); }, Qt::QueuedConnection);
}

void DesktopPasteboard::heardTaken(PasteboardSelection selection)
{
    // Held by another program, the request is not for our text; asked for what we gave up, it is refused.
    if (m_clipboard == nullptr
        || !(selection == PasteboardSelection::clipboard ? m_clipboard->ownsClipboard() : m_clipboard->ownsSelection()))
        return;
    QMetaObject::invokeMethod(
        this, [this, selection] { tellTaken(selection); }, Qt::QueuedConnection);
}

PasteboardText DesktopPasteboard::readThroughToolkit(const PasteboardRequest &request) const
{
    PasteboardText found;
    const QClipboard::Mode mode = modeOf(request.selection);
    if (m_clipboard == nullptr || (mode == QClipboard::Selection && !m_clipboard->supportsSelection()))
        return found;
    const QMimeData *data = m_clipboard->mimeData(mode);
    if (data == nullptr)
        return found;
    // Password managers on Linux desktops mark what they copy with "x-kde-passwordManagerHint" set to "secret".
    found.concealed = data->data(u"x-kde-passwordManagerHint"_s).trimmed() == "secret";
    // Concealed text is reported by its flag alone, without the text.
    if (found.concealed || !data->hasText())
        return found;
    found.text = data->text();
    // An empty result from cutToBytes() leaves the text whole and `cut` unset.
    if (std::optional<QString> cut = PasteboardText::cutToBytes(*found.text, request.maxBytes)) {
        found.text = std::move(cut);
        found.cut = true;
    }
    return found;
}

} // namespace tobrin::desktop
