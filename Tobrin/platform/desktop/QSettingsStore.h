#pragma once

#include "Tobrin/platform/SettingsStore.h"

#include <QSettings>

namespace tobrin::desktop {

// The user's settings in an INI file readable by the user only.
class QSettingsStore : public SettingsStore {
public:
    // Opens the program's settings file in the user's configuration folder.
    QSettingsStore();
    // Opens the settings file at the path (tests and tools).
    explicit QSettingsStore(const QString &filePath);

    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;
    bool contains(const QString &key) const override;

private:
    void restrictPermissions();

    mutable QSettings m_settings;
};

} // namespace tobrin::desktop
