#pragma once

#include <QString>
#include <QVariant>

namespace tobrin {

// The user's settings: a flat map from key to value that outlives the process.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The stored value, or an invalid QVariant when the key is absent.
    virtual QVariant value(const QString &key) const = 0;
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    virtual void remove(const QString &key) = 0;
    virtual bool contains(const QString &key) const = 0;

    // The stored Boolean, or the fallback when the key is absent or holds no Boolean-like value.
    bool boolValue(const QString &key, bool fallback) const;
    // The stored integer, or the fallback when the key is absent or holds no number.
    qint64 intValue(const QString &key, qint64 fallback) const;
    // The stored number, or the fallback when the key is absent or holds no number.
    double doubleValue(const QString &key, double fallback) const;
    // The stored string, or the fallback when the key is absent or holds no string.
    QString stringValue(const QString &key, const QString &fallback = {}) const;
};

} // namespace tobrin
