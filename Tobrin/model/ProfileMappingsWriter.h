#pragma once

#include "Tobrin/model/ProfileMappingsFile.h"
#include "Tobrin/platform/FileContent.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace tobrin {

// Keeps the mappings file's text in parts, one per profile, so that saving after an edit of one profile costs the
// saving thread only that profile's serialising: the text put together from the parts is the text
// writeProfileMappings() makes, byte for byte, and it is put together by whoever writes the file, on any thread.
// The owner tells every change of its mappings.
class ProfileMappingsWriter {
public:
    ProfileMappingsWriter();

    // Every profile changed (the mappings were replaced as a whole): the next update serialises them all.
    void forgetAll() { m_allForgotten = true; }
    // The mappings were replaced by those read from the file text: the parts of their profiles are made from it
    // when the text is first put together, on the thread that does so.
    void startFrom(const QByteArray &fileText);
    // The profile's bindings changed, or it was added or removed.
    void forget(const QString &profileId) { m_forgotten.insert(profileId); }

    // Brings the parts in line with the mappings, serialising only the profiles forgotten since the last update
    // (all of them after forgetAll()).
    void update(const ProfileMappings &mappings);
    // The file's text from the parts as last updated; callable on any thread.
    QByteArray text() const;
    // Content that puts the text together, from the parts as they are then, when the write begins.
    FileContent content() const;

private:
    // Shared with the thread that writes the file.
    struct Parts {
        // Guards the members below; held only briefly, never while serialising a whole file.
        mutable std::mutex mutex;
        // Per profile id, its member of the top object as the pretty-printed file holds it, without separator.
        std::map<QString, QByteArray> texts;
        // The file text whose profiles have no parts yet, and the profiles told since it was read: their parts,
        // or the lack of one, stand.
        struct Source {
            QByteArray bytes;
            bool compressed = false; // by qCompress()
        };
        std::optional<Source> source;
        std::set<QString> told;
        // One putting together at a time.
        mutable std::mutex making;

        QByteArray text();
    };

    std::shared_ptr<Parts> m_parts;
    std::set<QString> m_forgotten;
    bool m_allForgotten = true;
};

} // namespace tobrin
