#include "Tobrin/platform/desktop/DesktopPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::desktop {

DesktopPasteboard::DesktopPasteboard(QObject *parent)
    : QObject(parent)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return;
    m_clipboard = QGuiApplication::clipboard();
    connect(m_clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            ++m_changeCount;
    });
}

std::optional<QString> DesktopPasteboard::plainText() const
{
    if (m_clipboard == nullptr)
        return std::nullopt;
    const QMimeData *data = m_clipboard->mimeData(QClipboard::Clipboard);
    if (data == nullptr || !data->hasText())
        return std::nullopt;
    return data->text();
}

bool DesktopPasteboard::isConcealed() const
{
    if (m_clipboard == nullptr)
        return false;
    const QMimeData *data = m_clipboard->mimeData(QClipboard::Clipboard);
    return data != nullptr && data->data(u"x-kde-passwordManagerHint"_s).trimmed() == "secret";
}

void DesktopPasteboard::clearContents()
{
    if (m_clipboard == nullptr)
        return;
    m_clipboard->clear(QClipboard::Clipboard);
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

std::optional<QString> DesktopPasteboard::selectionText() const
{
    if (m_clipboard == nullptr || !m_clipboard->supportsSelection())
        return std::nullopt;
    const QMimeData *data = m_clipboard->mimeData(QClipboard::Selection);
    if (data == nullptr || !data->hasText())
        return std::nullopt;
    return data->text();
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

void DesktopPasteboard::readText(qsizetype maxBytes, TextRead done)
{
    if (m_reader)
        m_reader(maxBytes, std::move(done));
    else
        Pasteboard::readText(maxBytes, std::move(done));
}

} // namespace tobrin::desktop
