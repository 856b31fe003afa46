#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace tobrin {

// What one read of the pasteboard's plain text found.
struct PasteboardText {
    // None when the pasteboard holds no plain text, or its owner did not hand it over in time.
    std::optional<QString> text;
    // Marked as concealed: `text` is then never read.
    bool concealed = false;
    // Longer than the read asked for: `text` is its start.
    bool cut = false;
};

// The general pasteboard (the system clipboard), as plain text. Main thread only.
class Pasteboard {
public:
    using TextRead = std::function<void(PasteboardText)>;

    virtual ~Pasteboard() = default;

    // A number that changes whenever the pasteboard's contents change, by us or by another program.
    virtual std::int64_t changeCount() const = 0;
    // The plain-text contents; none when the pasteboard holds no plain text.
    virtual std::optional<QString> plainText() const = 0;
    // Whether the program that put the contents there marked them as concealed (a password manager's secret), so
    // they must never be kept or shown.
    virtual bool isConcealed() const = 0;
    // Removes everything the pasteboard holds, of every type.
    virtual void clearContents() = 0;
    // Writes the text as the plain-text contents; false when the pasteboard could not be written.
    virtual bool setPlainText(const QString &text) = 0;

    // The selection that some programs paste with Shift+Insert or the middle button (X11's primary), as plain
    // text; none when it holds no text or the desktop has no such selection.
    virtual std::optional<QString> selectionText() const = 0;
    // Puts the text on that selection; false where there is none.
    virtual bool setSelectionText(const QString &text) = 0;
    // Leaves that selection empty.
    virtual void clearSelection() = 0;

    // Reads the concealed marker and at most about `maxBytes` bytes of UTF-8 plain text, and hands what it found
    // to `done` on the main thread. Where the platform can, the read happens off the main thread and gives up
    // soon on an owner that does not answer; here it reads at once, through plainText() and isConcealed().
    virtual void readText(qsizetype maxBytes, TextRead done)
    {
        (void)maxBytes;
        const bool concealed = isConcealed();
        done(PasteboardText { .text = concealed ? std::nullopt : plainText(), .concealed = concealed, .cut = false });
    }
};

} // namespace tobrin
