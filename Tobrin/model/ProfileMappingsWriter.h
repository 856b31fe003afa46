#pragma once

#include "Tobrin/model/ProfileMappingsFile.h"

#include <QByteArray>
#include <QString>

#include <map>

namespace tobrin {

// Writes the mappings file's text exactly as writeProfileMappings() does, keeping each profile's part of the text
// from the last write, so that saving after an edit of one profile serialises only that profile; the rest is
// copied. The owner says which profiles changed since.
class ProfileMappingsWriter {
public:
    // Every profile changed (the mappings were replaced as a whole).
    void forgetAll() { m_texts.clear(); }
    // The profile's bindings changed.
    void forget(const QString &profileId) { m_texts.erase(profileId); }

    QByteArray write(const ProfileMappings &mappings);

private:
    // Per profile id, its member of the top object as the pretty-printed file holds it, without the separator.
    std::map<QString, QByteArray> m_texts;
};

} // namespace tobrin
