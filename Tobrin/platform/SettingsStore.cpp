/*
 * Reads typed settings from the QVariant that value() returns, converting where the stored type
 * allows it and handing back the caller's fallback otherwise.
 */
#include "Tobrin/platform/SettingsStore.h"

namespace tobrin {

namespace {

// Booleans count as numbers here, so a stored true reads as 1 through intValue() and a stored 2 as
// true through boolValue().
bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

bool SettingsStore::boolValue(const QString &key, bool fallback) const
{
    const QVariant v = value(key);
    if (isNumeric(v))
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        // Settings written by a text-based backend come back as strings.
        const QString s = v.toString().toLower();
        if (s == u"true" || s == u"1" || s == u"yes")
            return true;
        if (s == u"false" || s == u"0" || s == u"no")
            return false;
    }
    // An absent key and other words, such as "on", end here.
    return fallback;
}

qint64 SettingsStore::intValue(const QString &key, qint64 fallback) const
{
    const QVariant v = value(key);
    bool ok = false;
    // For other types `ok` stays false and the 0 is discarded; the string "abc" also gives the
    // fallback.
    const qint64 n = isNumeric(v) || v.typeId() == QMetaType::QString ? v.toLongLong(&ok) : 0;
    return ok ? n : fallback;
}

double SettingsStore::doubleValue(const QString &key, double fallback) const
{
    const QVariant v = value(key);
    bool ok = false;
    const double n = isNumeric(v) || v.typeId() == QMetaType::QString ? v.toDouble(&ok) : 0.0;
    return ok ? n : fallback;
}

QString SettingsStore::stringValue(const QString &key, const QString &fallback) const
{
    const QVariant v = value(key);
    // Numbers are not turned into text: a stored 5 gives the fallback.
    return v.typeId() == QMetaType::QString ? v.toString() : fallback;
}

} // namespace tobrin
