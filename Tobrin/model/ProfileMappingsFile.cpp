#include "Tobrin/model/ProfileMappingsFile.h"

#include "Tobrin/model/ConfiguredActionJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tobrin {

namespace {

// Whether the written form keeps everything the stored one held: each member that is not null comes back with its
// value (an id in any letter case), each list element at its place. What the reader fills in (defaults, a new id,
// a shortcut list made from the single shortcut) loses nothing.
bool keepsAllOf(const QJsonValue &stored, const QJsonValue &written, QStringView member = {})
{
    if (stored.isObject()) {
        if (!written.isObject())
            return false;
        const QJsonObject from = stored.toObject();
        const QJsonObject to = written.toObject();
        for (auto it = from.begin(); it != from.end(); ++it) {
            if (it.value().isNull())
                continue;
            const auto found = to.constFind(it.key());
            if (found == to.constEnd() || !keepsAllOf(it.value(), found.value(), it.key()))
                return false;
        }
        return true;
    }
    if (stored.isArray()) {
        if (!written.isArray())
            return false;
        const QJsonArray from = stored.toArray();
        const QJsonArray to = written.toArray();
        if (to.size() < from.size())
            return false;
        for (qsizetype i = 0; i < from.size(); ++i) {
            if (!keepsAllOf(from.at(i), to.at(i)))
                return false;
        }
        return true;
    }
    if (member == u"id" && stored.isString() && written.isString())
        return stored.toString().compare(written.toString(), Qt::CaseInsensitive) == 0;
    return stored == written;
}

bool takenAsStored(const QJsonValue &stored, const ConfiguredAction &config)
{
    const QJsonObject written = writeConfiguredAction(config);
    // The older bare form holds only the action's name.
    if (stored.isString())
        return written.value(u"action") == stored;
    return keepsAllOf(stored, written);
}

} // namespace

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

std::optional<ProfileMappings> readProfileMappings(const QByteArray &text, bool *partly)
{
    if (partly)
        *partly = false;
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
    bool left = false; // an entry dropped or not taken as it stood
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
            const std::optional<FKey> key = fromRaw<FKey>(entry.key());
            if (!key) {
                left = true;
                continue;
            }
            if (partly && !left && !takenAsStored(entry.value(), *config))
                left = true;
            keys.insert_or_assign(*key, std::move(*config));
            ++kept;
        }
    }
    // A damaged file that yields no binding at all would otherwise replace the backup's good data with nothing.
    if (damaged && kept == 0)
        return std::nullopt;
    if (partly)
        *partly = damaged || left;
    return result;
}

} // namespace tobrin
