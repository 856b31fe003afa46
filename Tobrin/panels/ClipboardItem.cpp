#include "Tobrin/panels/ClipboardItem.h"

#include "Tobrin/model/DisplayText.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// 2001-01-01 00:00:00 UTC in milliseconds since the Unix epoch.
constexpr qint64 kReferenceDateMs = 978'307'200'000;

constexpr qsizetype kPreviewMax = 60;
constexpr qsizetype kPreviewKeep = 57;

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
    QString line = trimmedBlank(text);
    line.replace(u'\n', u' ');
    if (displayLength(line) > kPreviewMax)
        return cutForDisplay(line, kPreviewMax, kPreviewKeep);
    if (line.isEmpty())
        return u"(Empty)"_s;
    return line;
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
    return {
        { u"id"_s, id.toString(QUuid::WithoutBraces).toUpper() },
        { u"text"_s, text },
        { u"timestamp"_s, timestamp },
        { u"isPinned"_s, isPinned },
    };
}

std::optional<ClipboardItem> ClipboardItem::fromJson(const QJsonObject &object, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<ClipboardItem> {
        if (error != nullptr)
            *error = why;
        return std::nullopt;
    };
    struct Field {
        QString key;
        QJsonValue::Type type;
    };
    const Field fields[] = {
        { u"id"_s, QJsonValue::String },
        { u"text"_s, QJsonValue::String },
        { u"timestamp"_s, QJsonValue::Double },
        { u"isPinned"_s, QJsonValue::Bool },
    };
    for (const Field &field : fields) {
        const QJsonValue value = object.value(field.key);
        if (value.isUndefined())
            return fail(u"missing key \"%1\""_s.arg(field.key));
        if (value.type() != field.type)
            return fail(u"key \"%1\" holds %2, expected %3"_s.arg(
                field.key, QLatin1StringView(typeName(value.type())), QLatin1StringView(typeName(field.type))));
    }
    const QString idText = object.value(u"id"_s).toString();
    if (!isCanonicalUuid(idText))
        return fail(u"key \"id\" holds no valid UUID: \"%1\""_s.arg(idText));
    return ClipboardItem {
        .id = QUuid::fromString(idText),
        .text = object.value(u"text"_s).toString(),
        .timestamp = object.value(u"timestamp"_s).toDouble(),
        .isPinned = object.value(u"isPinned"_s).toBool(),
    };
}

QByteArray ClipboardItem::encodeList(const QList<ClipboardItem> &items)
{
    QJsonArray array;
    for (const ClipboardItem &item : items)
        array.append(item.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<ClipboardItem>> ClipboardItem::decodeList(const QByteArray &data, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<QList<ClipboardItem>> {
        if (error != nullptr)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(
            u"the data is not valid JSON (%1 at offset %2)"_s.arg(parseError.errorString()).arg(parseError.offset));
    if (!document.isArray())
        return fail(u"the data holds no array"_s);
    const QJsonArray array = document.array();
    QList<ClipboardItem> items;
    items.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue element = array.at(i);
        if (!element.isObject())
            return fail(
                u"element %1 holds %2, expected an object"_s.arg(i).arg(QLatin1StringView(typeName(element.type()))));
        QString why;
        std::optional<ClipboardItem> item = fromJson(element.toObject(), &why);
        if (!item)
            return fail(u"element %1: %2"_s.arg(i).arg(why));
        items.append(std::move(*item));
    }
    return items;
}

} // namespace tobrin
