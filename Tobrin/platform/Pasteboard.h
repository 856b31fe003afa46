#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tobrin {

// The general pasteboard (the system clipboard), as plain text. Main thread only.
class Pasteboard {
public:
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
};

} // namespace tobrin
