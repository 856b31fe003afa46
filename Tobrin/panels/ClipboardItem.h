#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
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

    friend bool operator==(const ClipboardItem &, const ClipboardItem &) = default;

    // The one-line form shown in lists: trimmed, line feeds as blanks, at most 60 user-perceived characters
    // ("..." ending a cut), "(Empty)" for a blank text.
    QString preview() const;
    // The timestamp as a moment in UTC.
    QDateTime date() const;
    static double timestampFrom(const QDateTime &date);

    // The stored form: "id" (upper-case hyphenated UUID), "text", "timestamp" (number), "isPinned".
    QJsonObject toJson() const;
    // Reads one stored record; all four keys are required, others are ignored. On failure says why in `error`.
    static std::optional<ClipboardItem> fromJson(const QJsonObject &object, QString *error = nullptr);

    // The whole stored list as compact JSON text.
    static QByteArray encodeList(const QList<ClipboardItem> &items);
    // Reads a stored list; one bad element rejects it all, with the reason in `error`.
    static std::optional<QList<ClipboardItem>> decodeList(const QByteArray &data, QString *error = nullptr);
};

// Trims the characters the clipboard history counts as blank: Unicode separators, tab, line feed to carriage
// return and next line.
QString trimmedBlank(const QString &text);
// Texts equal under Unicode canonical equivalence, with no trimming or case folding.
bool canonicallyEqual(const QString &a, const QString &b);

} // namespace tobrin
