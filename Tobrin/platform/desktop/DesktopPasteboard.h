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
    void clearContents() override;
    bool setPlainText(const QString &text) override;
    bool setSelectionText(const QString &text) override;
    void clearSelection() override;
    // What the program itself holds is read at once; else through the reader when one is set and can read (off the
    // main thread), else through the toolkit, which waits on the main thread for a slow owner.
    void readText(const PasteboardRequest &request, TextRead done) override;
    bool tellsWhenTaken() const override { return m_hearsTaking; }

    // Reads for readText() what another program holds and hands it to the main thread; false when it cannot read
    // here, and then does not call `done`.
    using Reader = std::function<bool(const PasteboardRequest &request, const TextRead &done)>;
    void setReader(Reader reader) { m_reader = std::move(reader); }

    // Says that heardTaken() hears every request of another program for a selection's text here.
    void setHearsTaking(bool hears) { m_hearsTaking = hears; }
    // Another program asks for the text of the selection, as the platform heard just before the toolkit answers:
    // when the program holds that selection, the taken observers hear it on a later turn, once it was answered.
    void heardTaken(PasteboardSelection selection);

private:
    PasteboardText readThroughToolkit(const PasteboardRequest &request) const;

    QClipboard *m_clipboard = nullptr;
    Reader m_reader;
    // The system keeps no such number here: every change notice the clipboard sends, ours included, counts.
    std::int64_t m_changeCount = 0;
    bool m_hearsTaking = false;
};

} // namespace tobrin::desktop
