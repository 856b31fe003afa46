#pragma once

#include "Tobrin/model/RawEnum.h"

#include <QString>

#include <cstdint>

namespace tobrin {

// Whether the program keeps a Dock icon while the studio window is hidden.
enum class StartupDockMode : std::uint8_t { hideFromDock, showInDock };

template <> std::optional<StartupDockMode> fromRaw<StartupDockMode>(QStringView text);
template <> std::span<const StartupDockMode> allCases<StartupDockMode>();

QString rawValue(StartupDockMode mode);
QString title(StartupDockMode mode);
QString subtitle(StartupDockMode mode);
QString icon(StartupDockMode mode);
QString tag(StartupDockMode mode);

} // namespace tobrin
