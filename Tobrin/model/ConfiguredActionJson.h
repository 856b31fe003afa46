#pragma once

#include "Tobrin/model/ActionChainStep.h"
#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/CustomShortcut.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tobrin {

// The stored (JSON) form of a configured action and the records it holds. The writers always write the current
// object form; the readers say below how much damage they tolerate. A reader that fails returns none and, when
// `error` is given, puts there what it could not read.

QJsonObject writeCustomShortcut(const CustomShortcut &shortcut);
QJsonObject writeChainStep(const ActionChainStep &step);
// Keys in stored order; optional strings and the single shortcut only when present.
QJsonObject writeConfiguredAction(const ConfiguredAction &config);

// The most shortcuts one binding plays: a stored list is read only as far as this, and the rest is dropped.
constexpr qsizetype kMaxShortcuts = 1000;

// The reader of one key's entry in the mappings file (both of its passes). Lenient: a bare action name (the
// older form) reads as that action, or the calculator action when it is not a current one; in an object, older
// action names are translated, every missing or unreadable field takes its default, and the list of shortcuts is
// cut after kMaxShortcuts. Fails only for a value
// that is neither a string nor an object.
std::optional<ConfiguredAction> readConfiguredActionLenient(const QJsonValue &value, QString *error = nullptr);

// Lenient: missing or unreadable fields take their defaults (a missing id a fresh one). Fails only for a value
// that is not an object.
std::optional<CustomShortcut> readCustomShortcutLenient(const QJsonValue &value, QString *error = nullptr);

// Strict: id, type and delayMs are required, optional fields may be absent or null but not of another type, and
// the key action must be a current action name. A configured action drops its whole chain when one step fails.
std::optional<ActionChainStep> readChainStepStrict(const QJsonValue &value, QString *error = nullptr);

} // namespace tobrin
