#include "Tobrin/panels/ClipboardItem.h"

#include "Tobrin/model/DisplayText.h"
#include "Tobrin/platform/Pasteboard.h"

#include <QJsonArray>
#include <QJsonDocument>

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

// The top-level elements of a JSON array, found by following strings and brackets only, so that damage inside one
// element leaves the others readable. A list cut short yields what comes before the cut and the cut element.
QList<QByteArrayView> arrayElements(const QByteArray &data)
{
    QList<QByteArrayView> elements;
    const QByteArrayView all(data);
    qsizetype i = 0;
    while (i < all.size() && std::isspace(static_cast<unsigned char>(all[i])))
        ++i;
    if (i == all.size() || all[i] != '[')
        return elements;
    qsizetype start = ++i;
    auto add = [&](qsizetype end) {
        const QByteArrayView element = all.sliced(start, end - start).trimmed();
        if (!element.isEmpty())
            elements.append(element);
    };
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (; i < all.size(); ++i) {
        const char c = all[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0) {
                add(i);
                return elements;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            add(i);
            start = i + 1;
        }
    }
    add(all.size());
    return elements;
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
            note(u"the data holds no array"_s);
            return items;
        }
        const QJsonArray array = document.array();
        items.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i)
            read(i, array.at(i));
        return items;
    }
    note(u"the data is not valid JSON (%1 at offset %2); its elements are read one by one"_s
             .arg(parseError.errorString())
             .arg(parseError.offset));
    const QList<QByteArrayView> elements = arrayElements(data);
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QJsonDocument one = QJsonDocument::fromJson("[" + elements[i].toByteArray() + "]", &parseError);
        if (parseError.error != QJsonParseError::NoError || one.array().size() != 1)
            note(u"element %1 is not valid JSON"_s.arg(i));
        else
            read(i, one.array().at(0));
    }
    return items;
}

std::optional<QString> ClipboardItem::cutToLimit(const QString &text)
{
    return PasteboardText::cutToBytes(text, kMaxTextBytes);
}

} // namespace tobrin
