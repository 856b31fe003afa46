#pragma once

#include "Tobrin/model/CustomShortcut.h"
#include "Tobrin/model/KeyAction.h"
#include "Tobrin/model/RawEnum.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace tobrin {

// The kinds of step an action chain is made of, in the order the chain editor offers them.
enum class ActionChainStepType : std::uint8_t { shortcut, delay, textSnippet, openURL, keyAction };

template <> std::optional<ActionChainStepType> fromRaw<ActionChainStepType>(QStringView text);
template <> std::span<const ActionChainStepType> allCases<ActionChainStepType>();

QString rawValue(ActionChainStepType type);
QString title(ActionChainStepType type);
QString icon(ActionChainStepType type);

// One step of an action chain. Only the fields of its own type matter; the others are kept as they are.
struct ActionChainStep {
    QUuid id {};
    ActionChainStepType type = ActionChainStepType::shortcut;
    std::optional<CustomShortcut> customShortcut {};
    std::optional<QString> textSnippet {};
    std::optional<QString> customURL {};
    qint64 delayMs = 0;
    std::optional<KeyAction> keyAction {};

    // The step's one-line label in the chain editor.
    QString displayLabel() const;

    friend bool operator==(const ActionChainStep &, const ActionChainStep &) = default;
};

} // namespace tobrin
