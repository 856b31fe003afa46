#include "Tobrin/model/ProfileMappingsWriter.h"

#include "Tobrin/model/ConfiguredActionJson.h"
#include "Tobrin/platform/FreedMemory.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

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

// A file text at least this long is kept compressed until its parts are made: it is mostly the same few names and
// blanks over and over, and whole it would hold as much memory as the bindings read from it.
constexpr qsizetype kCompressedFrom = qsizetype(1) << 20;

} // namespace

ProfileMappingsWriter::ProfileMappingsWriter()
    : m_parts(std::make_shared<Parts>())
{
}

void ProfileMappingsWriter::startFrom(const QByteArray &fileText)
{
    // The fastest level: it keeps a twentieth or less of such a text, and loading waits for it.
    Parts::Source source = fileText.size() < kCompressedFrom ? Parts::Source { fileText }
                                                             : Parts::Source { qCompress(fileText, 1), true };
    const std::lock_guard lock(m_parts->mutex);
    m_parts->texts.clear();
    m_parts->told.clear();
    m_parts->source = std::move(source);
    m_forgotten.clear();
    m_allForgotten = false;
}

void ProfileMappingsWriter::update(const ProfileMappings &mappings)
{
    const std::lock_guard lock(m_parts->mutex);
    Parts &parts = *m_parts;
    if (m_allForgotten) {
        parts.texts.clear();
        parts.source.reset();
        parts.told.clear();
        for (const auto &[profileId, keys] : mappings)
            parts.texts.emplace_hint(parts.texts.end(), profileId, memberText(profileId, keys));
        m_allForgotten = false;
    } else {
        for (const QString &profileId : m_forgotten) {
            const auto profile = mappings.find(profileId);
            if (profile == mappings.end())
                parts.texts.erase(profileId);
            else
                parts.texts.insert_or_assign(profileId, memberText(profileId, profile->second));
            if (parts.source)
                parts.told.insert(profileId);
        }
    }
    m_forgotten.clear();
}

QByteArray ProfileMappingsWriter::text() const { return m_parts->text(); }

FileContent ProfileMappingsWriter::content() const
{
    return FileContent([parts = m_parts] { return parts->text(); });
}

QByteArray ProfileMappingsWriter::Parts::text()
{
    const std::lock_guard madeOneAtATime(making);
    // The parts are only referenced under the lock (no bytes are copied), so an edit waits for no copying.
    std::vector<QByteArray> ordered;
    for (;;) {
        Source from;
        {
            const std::lock_guard lock(mutex);
            if (!source) {
                ordered.reserve(texts.size());
                for (const auto &[profileId, part] : texts)
                    ordered.push_back(part);
                break;
            }
            from = *source;
        }
        // The whole file is serialised here, outside the lock, so an edit meanwhile does not wait for it. The
        // text was read as the owner's mappings once, so it reads as them again.
        std::map<QString, QByteArray> made;
        if (const std::optional<ProfileMappings> read
            = readProfileMappings(from.compressed ? qUncompress(from.bytes) : from.bytes)) {
            for (const auto &[profileId, keys] : *read)
                made.emplace_hint(made.end(), profileId, memberText(profileId, keys));
        }
        // The large file's text and bindings, read again, lay between the parts made.
        if (from.compressed)
            releaseFreedMemory();
        const std::lock_guard lock(mutex);
        // Unless the mappings were replaced again meanwhile, the parts made join those told since.
        if (source && source->bytes.constData() == from.bytes.constData()) {
            for (auto &[profileId, part] : made) {
                if (!told.contains(profileId))
                    texts.insert_or_assign(profileId, std::move(part));
            }
            source.reset();
            told.clear();
        }
    }
    if (ordered.empty())
        return QJsonDocument(QJsonObject()).toJson(QJsonDocument::Indented);

    qsizetype size = 4;
    for (const QByteArray &part : ordered)
        size += part.size() + 2;
    QByteArray file;
    file.reserve(size);
    file.append("{\n");
    bool first = true;
    for (const QByteArray &part : ordered) {
        if (!first)
            file.append(",\n");
        first = false;
        file.append(part);
    }
    file.append("\n}\n");
    return file;
}

} // namespace tobrin
