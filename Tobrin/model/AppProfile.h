#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

namespace tobrin {

// The identity of one set of key bindings: the profile for all applications or that of one application.
// Its mappings are stored under its id; the profile itself is never stored.
class AppProfile {
public:
    // The symbol of every profile added for an application.
    static constexpr QStringView applicationIcon = u"app.fill";

    AppProfile(QString id, QString name, std::optional<QString> bundleIdentifier, QString iconName);

    // The key of the profile's mappings.
    const QString &id() const { return m_id; }
    const QString &name() const { return m_name; }
    // The application the profile belongs to; absent for the profile for all applications.
    const std::optional<QString> &bundleIdentifier() const { return m_bundleIdentifier; }
    const QString &iconName() const { return m_iconName; }

    static const AppProfile &global();
    static const AppProfile &safari();
    static const AppProfile &xcode();
    static const AppProfile &terminal();
    static const AppProfile &finder();
    // The five built-in profiles, global first.
    static const QList<AppProfile> &presets();

    friend bool operator==(const AppProfile &, const AppProfile &) = default;

private:
    QString m_id;
    QString m_name;
    std::optional<QString> m_bundleIdentifier;
    QString m_iconName;
};

// Takes all four fields, as equality does.
size_t qHash(const AppProfile &profile, size_t seed = 0) noexcept;

} // namespace tobrin
