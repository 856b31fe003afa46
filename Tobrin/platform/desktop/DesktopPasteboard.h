#pragma once

#include "Tobrin/platform/Pasteboard.h"

#include <QObject>

#include <functional>

class QClipboard;

namespace tobrin::desktop {

// The desktop's clipboard through Qt. Needs a QGuiApplication: without one nothing can be read and every write
// fails.
class DesktopPasteboard : public QObject, public Pasteboard {
    Q_OBJECT

public:
    explicit DesktopPasteboard(QObject *parent = nullptr);

    std::int64_t changeCount() const override { return m_changeCount; }
    std::optional<QString> plainText() const override;
    // Password managers on Linux desktops mark what they copy with "x-kde-passwordManagerHint" set to "secret".
    bool isConcealed() const override;
    void clearContents() override;
    bool setPlainText(const QString &text) override;
    std::optional<QString> selectionText() const override;
    bool setSelectionText(const QString &text) override;
    void clearSelection() override;
    // Through the reader when one is set (a read off the main thread), else at once through the toolkit.
    void readText(qsizetype maxBytes, TextRead done) override;

    // Reads the pasteboard for readText(); the toolkit's own reads wait on the main thread for a slow owner.
    using Reader = std::function<void(qsizetype maxBytes, TextRead done)>;
    void setReader(Reader reader) { m_reader = std::move(reader); }

private:
    QClipboard *m_clipboard = nullptr;
    Reader m_reader;
    // The system keeps no such number here: every change notice the clipboard sends, ours included, counts.
    std::int64_t m_changeCount = 0;
};

} // namespace tobrin::desktop
