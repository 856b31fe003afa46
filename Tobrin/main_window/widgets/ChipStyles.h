#pragma once

#include "Tobrin/main_window/QuickControlsPresenter.h"
#include "Tobrin/view_kit/widgets/ChipButton.h"

namespace tobrin {

// A quick control's chip style: 11-point semibold symbol, 10-point bold text, 4 points apart.
ChipButton::Style quickChipStyle(const QuickControlsPresenter::Chip &chip);

} // namespace tobrin
