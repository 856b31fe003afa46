#include "Tobrin/model/ProfileMappingsFile.h"

#include "Tobrin/model/ConfiguredActionJson.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tobrin {

QByteArray writeProfileMappings(const ProfileMappings &mappings)
{
    QJsonObject top;
    for (const auto &[profileId, keys] : mappings) {
        QJsonObject profile;
        for (const auto &[key, config] : keys)
            profile.insert(rawValue(key), writeConfiguredAction(config));
        top.insert(profileId, profile);
    }
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

std::optional<ProfileMappings> readProfileMappings(const QByteArray &text)
{
    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject top = document.object();
    for (auto it = top.begin(); it != top.end(); ++it) {
        if (!it.value().isObject())
            return std::nullopt;
    }

    ProfileMappings result;
    bool damaged = false;
    qsizetype kept = 0;
    for (auto profile = top.begin(); profile != top.end(); ++profile) {
        KeyMappings &keys = result[profile.key()];
        const QJsonObject entries = profile.value().toObject();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            // A bare action name is the older stored form and reads here as it does in a sound file.
            std::optional<ConfiguredAction> config = readConfiguredActionLenient(entry.value());
            if (!config) {
                damaged = true;
                continue;
            }
            if (const std::optional<FKey> key = fromRaw<FKey>(entry.key())) {
                keys.insert_or_assign(*key, std::move(*config));
                ++kept;
            }
        }
    }
    // A damaged file that yields no binding at all would otherwise replace the backup's good data with nothing.
    if (damaged && kept == 0)
        return std::nullopt;
    return result;
}

} // namespace tobrin
