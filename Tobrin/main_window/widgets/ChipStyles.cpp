/*
 * Builds a chip button's style from a quick control's chip: colours, corner radius and padding
 * come from the chip, while font, symbol size, stroke width and spacing are fixed here.
 */
#include "Tobrin/main_window/widgets/ChipStyles.h"

namespace tobrin {

ChipButton::Style quickChipStyle(const QuickControlsPresenter::Chip &chip)
{
    return ChipButton::Style { .font = { 10.0, FontWeight::bold },
        .symbolSize = 11.0,
        .foreground = chip.textColour,
        .symbolColour = chip.symbolColour,
        .fill = chip.fill,
        .stroke = chip.stroke,
        .strokeWidth = 1.0,
        .cornerRadius = chip.cornerRadius,
        .horizontalPadding = chip.horizontalPadding,
        .verticalPadding = chip.verticalPadding,
        .spacing = 4.0 };
}

} // namespace tobrin
