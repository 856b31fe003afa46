#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tobrin {

// The identifier by which the studio keyboard names the key of a virtual key code: the raw value for the keys
// the program can take over, the drawn key's name for the other keys of the studio, none for keys it does not
// draw (punctuation, and every code above 126 that is not one of the program's keys).
std::optional<QString> studioKeyIdentifier(std::uint16_t keyCode);

} // namespace tobrin
