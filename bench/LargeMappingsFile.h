/*
 * Builds the JSON text in memory from two nested loops, profiles outside and keys inside, passing
 * each binding through writeConfiguredAction so that it has the form the store reads.
 */
#pragma once

#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/ConfiguredActionJson.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace tobrin::bench {

// A mappings file of `profiles` application profiles with `keys` bound keys each, plus the all-applications
// profile; entries of several kinds, as a user would make them.
inline QByteArray largeMappingsFile(int profiles, int keys)
{
    using namespace Qt::Literals::StringLiterals;
    QJsonObject top;
    // Runs to `profiles` inclusive because index 0 becomes "global": 200 profiles give 201
    // top-level objects, the count BM_LoadMappingsFile checks.
    for (int p = 0; p <= profiles; ++p) {
        QJsonObject profile;
        for (int k = 0; k < keys; ++k) {
            // `keys` must not exceed the number of FKey cases, as the index is not checked.
            const FKey key = allCases<FKey>()[static_cast<std::size_t>(k)];
            // Neighbouring profiles start one action apart: profile 61 takes action 61 for its
            // first key, then wraps to 0.
            ConfiguredAction config(allConfigurableActions()[static_cast<std::size_t>((p + k) % 62)]);
            if (k % 4 == 1)
                config.textSnippet = u"Snippet %1 of profile %2"_s.arg(k).arg(p);
            if (k % 4 == 2)
                config.customURL = u"https://example.com/%1"_s.arg(p);
            // Replaces the whole config, so the action picked above is dropped for every fourth
            // key.
            if (k % 4 == 3) {
                CustomShortcut shortcut;
                shortcut.id = QUuid::createUuid();
                shortcut.command = true;
                shortcut.keyCode = static_cast<std::uint16_t>(k);
                shortcut.keyDisplay = u"K"_s;
                config = ConfiguredAction(
                    ConfiguredActionFields { .action = KeyAction::keyboardShortcut, .customShortcuts = { shortcut } });
            }
            profile.insert(rawValue(key), writeConfiguredAction(config));
        }
        top.insert(p == 0 ? u"global"_s : u"com.example.app%1"_s.arg(p), profile);
    }
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

} // namespace tobrin::bench
