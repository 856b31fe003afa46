#pragma once

#include "Tobrin/model/RawEnum.h"

#include <QString>

#include <cstdint>

namespace tobrin {

// The background style the user picked; stored and shown, never acted upon.
enum class BackgroundBehavior : std::uint8_t { menuBarOnly, hideOnWindowClose, stealthLowPower };

template <> std::optional<BackgroundBehavior> fromRaw<BackgroundBehavior>(QStringView text);
template <> std::span<const BackgroundBehavior> allCases<BackgroundBehavior>();

QString rawValue(BackgroundBehavior behavior);
QString title(BackgroundBehavior behavior);
QString subtitle(BackgroundBehavior behavior);
QString icon(BackgroundBehavior behavior);
QString tag(BackgroundBehavior behavior);

} // namespace tobrin
