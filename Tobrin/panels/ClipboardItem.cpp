#include "Tobrin/panels/ClipboardItem.h"

#include "Tobrin/model/DisplayText.h"
#include "Tobrin/platform/Pasteboard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <cctype>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// 2001-01-01 00:00:00 UTC in milliseconds since the Unix epoch.
constexpr qint64 kReferenceDateMs = 978'307'200'000;

constexpr qsizetype kPreviewMax = 60;
constexpr qsizetype kPreviewKeep = 57;
// The preview looks at no more of a long text than this; it shows far fewer characters.
constexpr qsizetype kPreviewWindow = 4096;

// Every stored field once: its key, the kind of JSON value it holds, whether a record must hold it, and how it is
// written (nothing written: undefined) and read.
struct StoredField {
    QLatin1StringView key;
    QJsonValue::Type type;
    bool required;
    QJsonValue (*write)(const ClipboardItem &);
    void (*read)(ClipboardItem &, const QJsonValue &);
};

const StoredField kFields[] = {
    { "id"_L1, QJsonValue::String, true,
        [](const ClipboardItem &item) { return QJsonValue(item.id.toString(QUuid::WithoutBraces).toUpper()); },
        [](ClipboardItem &item, const QJsonValue &value) { item.id = QUuid::fromString(value.toString()); } },
    { "text"_L1, QJsonValue::String, true, [](const ClipboardItem &item) { return QJsonValue(item.text); },
        [](ClipboardItem &item, const QJsonValue &value) { item.text = value.toString(); } },
    { "timestamp"_L1, QJsonValue::Double, true, [](const ClipboardItem &item) { return QJsonValue(item.timestamp); },
        [](ClipboardItem &item, const QJsonValue &value) { item.timestamp = value.toDouble(); } },
    { "isPinned"_L1, QJsonValue::Bool, true, [](const ClipboardItem &item) { return QJsonValue(item.isPinned); },
        [](ClipboardItem &item, const QJsonValue &value) { item.isPinned = value.toBool(); } },
    // Written only when true; a value of another kind reads as false.
    { "isCut"_L1, QJsonValue::Bool, false,
        [](const ClipboardItem &item) { return item.isCut ? QJsonValue(true) : QJsonValue(QJsonValue::Undefined); },
        [](ClipboardItem &item, const QJsonValue &value) { item.isCut = value.toBool(false); } },
};
const StoredField &kIdField = kFields[0];

// Only the canonical 36-character form is a UUID here; braces, URNs and other spellings are refused.
bool isCanonicalUuid(const QString &text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

const char *typeName(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return "a Boolean";
    case QJsonValue::Double:
        return "a number";
    case QJsonValue::String:
        return "a string";
    case QJsonValue::Array:
        return "an array";
    case QJsonValue::Object:
        return "an object";
    case QJsonValue::Undefined:
        break;
    }
    return "nothing";
}

// Where the JSON value that opens at `start` ends (one past its closing bracket), found by following strings and
// brackets only; none when it does not end, or a NUL byte (never part of JSON text) comes first. `scanned` counts
// the bytes looked at.
std::optional<qsizetype> valueEnd(QByteArrayView all, qsizetype start, qsizetype &scanned)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (qsizetype i = start; i < all.size(); ++i) {
        ++scanned;
        const char c = all[i];
        if (c == '\0')
            return std::nullopt;
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return i + 1;
        }
    }
    return std::nullopt;
}

// Whether the bytes hold anything but the blanks, commas and brackets that lie between the entries of a list.
bool holdsMore(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(),
        [](char c) { return !std::isspace(static_cast<unsigned char>(c)) && c != ',' && c != '[' && c != ']'; });
}

// The work the search for entries in damaged data may do, in bytes looked at: a few times the data, so that no
// file, however damaged, holds up the history's loading for long.
qsizetype searchBudget(qsizetype size) { return 4 * size + (qsizetype(1) << 20); }

// The entries found in damaged data, in their order, each id once.
QList<ClipboardItem> searchEntries(const QByteArray &data, QStringList *problems)
{
    auto note = [problems](const QString &why) {
        if (problems != nullptr)
            problems->append(why);
    };
    // Every object is a candidate, wherever it lies (a stray byte or a wrapper before the list, a comma or a NUL
    // missing between entries, an entry cut inside). Its end is looked for from its own opening brace, so damage
    // before it does not mislead; one that reads as an entry is taken whole and the search goes on after it, any
    // other is looked into.
    QList<ClipboardItem> items;
    QSet<QUuid> ids;
    const QByteArrayView all(data);
    const qsizetype budget = searchBudget(all.size());
    qsizetype spent = 0;
    qsizetype readTo = 0; // the end of the last entry taken
    auto noteGap = [&](qsizetype to) {
        if (holdsMore(all.sliced(readTo, to - readTo)))
            note(u"bytes %1 to %2 hold no readable entry"_s.arg(readTo).arg(to));
    };
    for (qsizetype from = 0;;) {
        const qsizetype start = all.indexOf('{', from);
        if (start < 0)
            break;
        from = start + 1;
        const std::optional<qsizetype> end = valueEnd(all, start, spent);
        if (spent > budget) {
            note(u"the search for entries stopped at byte %1"_s.arg(start));
            break;
        }
        if (!end)
            continue;
        spent += *end - start;
        QJsonParseError parseError;
        const QJsonDocument one = QJsonDocument::fromJson(all.sliced(start, *end - start).toByteArray(), &parseError);
        if (parseError.error != QJsonParseError::NoError || !one.isObject())
            continue;
        QString why;
        std::optional<ClipboardItem> item = ClipboardItem::fromJson(one.object(), &why);
        if (!item) {
            // A record with its keys that does not read is told; a wrapper around the list is only looked into.
            if (one.object().contains(kIdField.key))
                note(u"the entry at byte %1: %2"_s.arg(start).arg(why));
            continue;
        }
        noteGap(start);
        readTo = *end;
        from = *end;
        if (ids.contains(item->id)) {
            note(u"the entry at byte %1 repeats the id of an earlier one"_s.arg(start));
            continue;
        }
        ids.insert(item->id);
        items.append(std::move(*item));
    }
    noteGap(all.size());
    return items;
}

} // namespace

QString trimmedBlank(const QString &text)
{
    // QChar::isSpace is exactly the separators plus U+0009..U+000D and U+0085.
    return text.trimmed();
}

bool canonicallyEqual(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

QString ClipboardItem::preview() const
{
    // Trimmed in place, and only the start of a long text is copied: a row of a long copy costs no more than
    // one of a short copy.
    const QStringView whole(text);
    qsizetype begin = 0;
    qsizetype end = whole.size();
    while (begin < end && whole[begin].isSpace())
        ++begin;
    while (end > begin && whole[end - 1].isSpace())
        --end;
    if (begin == end)
        return u"(Empty)"_s;
    const qsizetype length = end - begin;
    QString line = whole.sliced(begin, std::min(length, kPreviewWindow)).toString();
    line.replace(u'\n', u' ');
    const QString shown = cutForDisplay(line, kPreviewMax, kPreviewKeep);
    if (length > kPreviewWindow && shown.size() == line.size())
        return shown + u"..."_s;
    return shown;
}

QDateTime ClipboardItem::date() const
{
    return QDateTime::fromMSecsSinceEpoch(kReferenceDateMs + qRound64(timestamp * 1000.0), Qt::UTC);
}

double ClipboardItem::timestampFrom(const QDateTime &date)
{
    return static_cast<double>(date.toMSecsSinceEpoch() - kReferenceDateMs) / 1000.0;
}

QJsonObject ClipboardItem::toJson() const
{
    QJsonObject object;
    for (const StoredField &field : kFields) {
        const QJsonValue value = field.write(*this);
        if (!value.isUndefined())
            object.insert(field.key, value);
    }
    return object;
}

std::optional<ClipboardItem> ClipboardItem::fromJson(const QJsonObject &object, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<ClipboardItem> {
        if (error != nullptr)
            *error = why;
        return std::nullopt;
    };
    for (const StoredField &field : kFields) {
        if (!field.required)
            continue;
        const QJsonValue value = object.value(field.key);
        if (value.isUndefined())
            return fail(u"missing key \"%1\""_s.arg(field.key));
        if (value.type() != field.type)
            return fail(u"key \"%1\" holds %2, expected %3"_s.arg(
                field.key, QLatin1StringView(typeName(value.type())), QLatin1StringView(typeName(field.type))));
    }
    const QString idText = object.value(kIdField.key).toString();
    if (!isCanonicalUuid(idText))
        return fail(u"key \"%1\" holds no valid UUID: \"%2\""_s.arg(kIdField.key, idText));
    ClipboardItem item;
    for (const StoredField &field : kFields)
        field.read(item, object.value(field.key));
    return item;
}

QByteArray ClipboardItem::encodeList(const QList<ClipboardItem> &items)
{
    QJsonArray array;
    for (const ClipboardItem &item : items)
        array.append(item.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QList<ClipboardItem> ClipboardItem::decodeList(const QByteArray &data, QStringList *problems)
{
    auto note = [problems](const QString &why) {
        if (problems != nullptr)
            problems->append(why);
    };
    QList<ClipboardItem> items;
    auto read = [&](qsizetype index, const QJsonValue &element) {
        if (!element.isObject()) {
            note(u"element %1 holds %2, expected an object"_s.arg(index).arg(
                QLatin1StringView(typeName(element.type()))));
            return;
        }
        QString why;
        if (std::optional<ClipboardItem> item = fromJson(element.toObject(), &why))
            items.append(std::move(*item));
        else
            note(u"element %1: %2"_s.arg(index).arg(why));
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error == QJsonParseError::NoError) {
        if (!document.isArray()) {
            note(u"the data holds no array; the entries in it are read one by one"_s);
            return searchEntries(data, problems);
        }
        const QJsonArray array = document.array();
        items.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i)
            read(i, array.at(i));
        return items;
    }
    note(
        u"the data is not valid JSON (%1 at offset %2); its entries are read one by one"_s.arg(parseError.errorString())
            .arg(parseError.offset));
    return searchEntries(data, problems);
}

std::optional<QString> ClipboardItem::cutToLimit(const QString &text)
{
    return PasteboardText::cutToBytes(text, kMaxTextBytes);
}

} // namespace tobrin
