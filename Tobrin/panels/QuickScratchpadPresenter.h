#pragma once

#include "Tobrin/view_kit/FontWeight.h"
#include "Tobrin/view_kit/Srgb.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>

namespace tobrin {

class Pasteboard;
class Scheduler;
class ScratchpadStore;

// The scratchpad panel's content in words, numbers and colours: the text bound to its stored copy (every change
// stored at once), the live counts, Copy All with its short confirmation, Clear and the dismissal. Main thread
// only.
class QuickScratchpadPresenter : public QObject {
    Q_OBJECT

public:
    static constexpr double kWidth = 520.0;
    static constexpr double kHeight = 380.0;
    static constexpr double kCornerRadius = 12.0;
    static constexpr double kBorderWidth = 1.2;
    // How long Copy All shows its confirmation.
    static constexpr double kCopiedFeedbackSeconds = 1.2;

    static constexpr QStringView kTitle = u"Quick Scratchpad";
    static constexpr QStringView kCopyAll = u"Copy All";
    static constexpr QStringView kCopied = u"Copied!";
    static constexpr QStringView kClear = u"Clear";
    static constexpr QStringView kHint = u"Auto-saved  \u2022  Press Esc to close";
    // While the newest text is known not to be saved (a full disk); it is saved once it can be.
    static constexpr QStringView kUnsavedHint = u"Not saved yet  \u2022  Press Esc to close";

    static constexpr QStringView kHeaderSymbol = u"note.text.badge.plus";
    static constexpr QStringView kCopySymbol = u"doc.on.doc";
    static constexpr QStringView kCopiedSymbol = u"checkmark";
    static constexpr QStringView kCloseSymbol = u"xmark";

    // Colours and fonts of every part, as drawn.
    struct Style {
        Srgb panelBackground;
        Srgb headerBackground;
        Srgb editorBackground;
        Srgb footerBackground;
        Srgb divider;
        Srgb border;
        Srgb headerSymbol;
        Srgb title;
        Srgb editorText;
        Srgb copyButtonBackground;
        Srgb copyLabel;
        Srgb copiedLabel;
        Srgb clearLabel;
        Srgb closeGlyph;
        Srgb closeBackground;
        Srgb counts;
        Srgb hint;
        FontSpec headerSymbolFont;
        FontSpec titleFont;
        FontSpec editorFont;
        FontSpec copySymbolFont;
        FontSpec copyCaptionFont;
        FontSpec clearFont;
        FontSpec closeFont;
        FontSpec countsFont;
        FontSpec hintFont;
    };
    static const Style &style();

    using Dismiss = std::function<void()>;

    QuickScratchpadPresenter(ScratchpadStore &store, Pasteboard &pasteboard, Scheduler &scheduler, Dismiss onDismiss,
        QObject *parent = nullptr);
    ~QuickScratchpadPresenter() override;

    const QString &text() const { return m_text; }
    // Sets the text as edited; a different text is stored at once.
    void setText(const QString &text);
    // The view comes on screen: the stored text, when there is one, replaces the text.
    void appear();

    // User-perceived characters of the text.
    qsizetype characterCount() const;
    // 0 for an empty text, else the pieces between line feeds (a trailing line feed adds one).
    qsizetype lineCount() const;
    QString countsText() const;
    // The footer's hint: kHint, or kUnsavedHint while the text is known not to be saved.
    QString hint() const;

    bool copiedFeedback() const { return m_copiedFeedback; }
    QString copyCaption() const { return (m_copiedFeedback ? kCopied : kCopyAll).toString(); }
    QString copySymbol() const { return (m_copiedFeedback ? kCopiedSymbol : kCopySymbol).toString(); }
    Srgb copyColour() const { return m_copiedFeedback ? style().copiedLabel : style().copyLabel; }

    // Puts the whole text on the pasteboard, even an empty one, and confirms for 1.2 s; an earlier press's reset
    // still ends the confirmation on its own time.
    void copyAll();
    void clear() { setText({}); }
    void dismiss();
    // A key typed while the panel has the focus: Escape dismisses. Answers whether the key was used.
    bool handleKey(int key);

Q_SIGNALS:
    void textChanged();
    void copiedFeedbackChanged();
    void hintChanged();

private:
    void setCopiedFeedback(bool on);

    ScratchpadStore &m_store;
    Pasteboard &m_pasteboard;
    Scheduler &m_scheduler;
    Dismiss m_onDismiss;
    QString m_text;
    bool m_copiedFeedback = false;
    // The confirmation resets still due.
    QList<std::uint64_t> m_resets;
};

} // namespace tobrin
