#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace tobrin {

// Which of the desktop's selections a read looks at.
enum class PasteboardSelection : std::uint8_t {
    // The general pasteboard (the system clipboard).
    clipboard,
    // The selection that some programs paste with Shift+Insert or the middle button (X11's primary).
    primary,
};

// What one read of a selection's plain text asks for.
struct PasteboardRequest {
    PasteboardSelection selection = PasteboardSelection::clipboard;
    // At most about this many bytes of UTF-8 are read; a longer text is cut there.
    qsizetype maxBytes = 0;
    // How long, in seconds, the program that holds the selection may stay silent at each step (before an answer,
    // between two pieces of one); the whole read may take longer while it keeps answering.
    double timeout = 1.0;
};

// What one read of a selection's plain text found.
struct PasteboardText {
    // None when the selection holds no plain text, or its owner fell silent before it was handed over.
    std::optional<QString> text;
    // Marked as concealed: `text` is then never read.
    bool concealed = false;
    // Longer than the read asked for: `text` is its start.
    bool cut = false;
    // Its owner fell silent for longer than the read's timeout: whether it holds text is not known.
    bool unanswered = false;

    // The text cut to at most `maxBytes` bytes of UTF-8, never inside a character; none when it fits.
    static std::optional<QString> cutToBytes(const QString &text, qsizetype maxBytes);
};

// The general pasteboard and the primary selection, as plain text. A read waits on the program that holds what is
// read, so its result comes on a later turn, read off the main thread where the platform can. Main thread only.
class Pasteboard {
public:
    using TextRead = std::function<void(PasteboardText)>;
    using ObserverId = std::uint64_t;
    // Hears which selection another program took text from.
    using TakenObserver = std::function<void(PasteboardSelection taken)>;

    virtual ~Pasteboard() = default;

    // A number that changes whenever the pasteboard's contents change, by us or by another program.
    virtual std::int64_t changeCount() const = 0;
    // Removes everything the pasteboard holds, of every type.
    virtual void clearContents() = 0;
    // Writes the text as the plain-text contents; false when the pasteboard could not be written.
    virtual bool setPlainText(const QString &text) = 0;

    // Puts the text on the primary selection; false where there is none.
    virtual bool setSelectionText(const QString &text) = 0;
    // Leaves that selection empty.
    virtual void clearSelection() = 0;

    // Reads the selection's concealed marker (a password manager's secret, never read) and its plain text as the
    // request says, and hands what it found to `done` on the main thread on a later turn. Where the platform can,
    // the read happens off the main thread, so nothing waits for an owner that is slow or never answers; reads
    // that overlap do not wait for each other.
    virtual void readText(const PasteboardRequest &request, TextRead done) = 0;

    // Whether the observers below hear each taking; where the platform cannot tell, they hear none.
    virtual bool tellsWhenTaken() const = 0;
    // Calls the observer on the main thread each time another program has been handed the text the program holds
    // on a selection (it asked for the text itself, not only for the formats on offer); the id removes it.
    ObserverId addTakenObserver(TakenObserver observer);
    // Stops calling the observer; unknown ids are ignored.
    void removeTakenObserver(ObserverId id);

protected:
    // Calls every taken observer, on the main thread; one may remove itself or others meanwhile.
    void tellTaken(PasteboardSelection taken);

private:
    std::map<ObserverId, TakenObserver> m_takenObservers;
    ObserverId m_nextTakenObserver = 1;
};

} // namespace tobrin
