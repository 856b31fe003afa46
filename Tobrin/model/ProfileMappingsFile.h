#pragma once

#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/FKey.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace tobrin {

// One profile's bindings and those of every profile, keyed by profile id.
using KeyMappings = std::map<FKey, ConfiguredAction>;
using ProfileMappings = std::map<QString, KeyMappings>;

// The mappings file's text: an object with one member per profile id (also for an empty profile), each an object
// from key raw value to the stored form of the configured action. Pretty-printed.
QByteArray writeProfileMappings(const ProfileMappings &mappings);

// Reads a mappings file's text, taking every entry that can be read one by one. Members under names that are no
// key are dropped and profiles keep their ids even when empty. None when the text is not JSON, is not an object
// whose members are all objects, or is damaged so that none of its entries could be read: then nothing of it is
// worth keeping and the backup copy should be used instead. `partly`, when given, tells whether the result leaves
// part of the file behind: an entry dropped, or one that writing back would change (an older action name, a
// field or list that could not be read, a list of shortcuts cut after kMaxShortcuts). `notes`, when given, gets a
// sentence for each list of shortcuts that was cut.
std::optional<ProfileMappings> readProfileMappings(
    const QByteArray &text, bool *partly = nullptr, QStringList *notes = nullptr);

} // namespace tobrin
