#include "Tobrin/model/ProfileMappingsWriter.h"

#include "Tobrin/model/ConfiguredActionJson.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tobrin {

namespace {

// The profile's member as the pretty-printed top object holds it: the text of a top object holding only that
// member, less its opening "{\n" and closing "\n}\n".
QByteArray memberText(const QString &profileId, const KeyMappings &keys)
{
    QJsonObject profile;
    for (const auto &[key, config] : keys)
        profile.insert(rawValue(key), writeConfiguredAction(config));
    const QByteArray whole = QJsonDocument(QJsonObject { { profileId, profile } }).toJson(QJsonDocument::Indented);
    return whole.mid(2, whole.size() - 5);
}

} // namespace

QByteArray ProfileMappingsWriter::write(const ProfileMappings &mappings)
{
    std::map<QString, QByteArray> texts;
    qsizetype size = 0;
    for (const auto &[profileId, keys] : mappings) {
        const auto kept = m_texts.find(profileId);
        const QByteArray &text = texts
                                     .emplace_hint(texts.end(), profileId,
                                         kept != m_texts.end() ? kept->second : memberText(profileId, keys))
                                     ->second;
        size += text.size() + 2;
    }
    m_texts = std::move(texts);
    if (m_texts.empty())
        return QJsonDocument(QJsonObject()).toJson(QJsonDocument::Indented);

    QByteArray file;
    file.reserve(size + 4);
    file.append("{\n");
    bool first = true;
    for (const auto &[profileId, text] : m_texts) {
        if (!first)
            file.append(",\n");
        first = false;
        file.append(text);
    }
    file.append("\n}\n");
    return file;
}

} // namespace tobrin
