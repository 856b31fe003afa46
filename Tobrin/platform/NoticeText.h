#pragma once

#include <QString>

#include <utility>

namespace tobrin {

// What a notice about a file says: a short text for the status line, and the line the log keeps, which may say
// more (the whole path, the reason). Made from one text, both say the same.
struct NoticeText {
    NoticeText() = default;
    // Implicit, so that a notice with nothing more to log is given as its text.
    NoticeText(QString text)
        : shown(text)
        , logged(std::move(text))
    {
    }
    NoticeText(QString shownText, QString loggedText)
        : shown(std::move(shownText))
        , logged(std::move(loggedText))
    {
    }

    // Implicit, so that a listener of the status line's text takes it as a string.
    operator const QString &() const { return shown; }

    friend bool operator==(const NoticeText &, const NoticeText &) = default;

    QString shown;
    QString logged;
};

} // namespace tobrin
