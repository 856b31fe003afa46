#pragma once

#include "Tobrin/model/KeyAction.h"

#include <QStringView>

namespace tobrin {

// How well an action matches the picker's search text: 0 for no match, higher for better. Whole-query matches
// of the title and keywords rank first, then word-by-word matches of title, keywords, subtitle, category,
// initials and raw value. Pure: same action and text, same score.
int searchScore(KeyAction action, QStringView text);

} // namespace tobrin
