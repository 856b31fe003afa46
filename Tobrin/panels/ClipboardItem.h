#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace tobrin {

// One recorded copy of the clipboard history.
struct ClipboardItem {
    QUuid id;
    // Exactly as read from the pasteboard, not trimmed.
    QString text;
    // When the history recorded it, in seconds since 2001-01-01 00:00:00 UTC; kept as stored so a saved and
    // reloaded history compares equal.
    double timestamp = 0.0;
    bool isPinned = false;
    // The copy was longer than the history keeps (kMaxTextBytes): the text is its start.
    bool isCut = false;

    friend bool operator==(const ClipboardItem &, const ClipboardItem &) = default;

    // A copy is kept up to this many bytes of UTF-8; the rest is left out, and the entry says so.
    static constexpr qsizetype kMaxTextBytes = 1024 * 1024;

    // The one-line form shown in lists: trimmed, line feeds as blanks, at most 60 user-perceived characters
    // ("..." ending a cut), "(Empty)" for a blank text.
    QString preview() const;
    // The timestamp as a moment in UTC.
    QDateTime date() const;
    static double timestampFrom(const QDateTime &date);

    // The stored form: "id" (upper-case hyphenated UUID), "text", "timestamp" (number), "isPinned", and "isCut"
    // only when true.
    QJsonObject toJson() const;
    // Reads one stored record; the first four keys are required, others are ignored. On failure says why in
    // `error`.
    static std::optional<ClipboardItem> fromJson(const QJsonObject &object, QString *error = nullptr);

    // The whole stored list as compact JSON text.
    static QByteArray encodeList(const QList<ClipboardItem> &items);
    // Reads what can be read of a stored list: a damaged element is left out alone, with the reason in `problems`;
    // from data that is damaged JSON, or no list, every whole entry is read wherever it lies, each id once. Empty
    // when nothing can be read.
    static QList<ClipboardItem> decodeList(const QByteArray &data, QStringList *problems = nullptr);

    // The text cut to at most kMaxTextBytes of UTF-8, never inside a character; none when it fits.
    static std::optional<QString> cutToLimit(const QString &text);
};

// Trims the characters the clipboard history counts as blank: Unicode separators, tab, line feed to carriage
// return and next line.
QString trimmedBlank(const QString &text);
// Texts equal under Unicode canonical equivalence, with no trimming or case folding.
bool canonicallyEqual(const QString &a, const QString &b);

} // namespace tobrin
