#pragma once

#include "Tobrin/model/FKey.h"

#include <QStringView>

#include <optional>
#include <span>

namespace tobrin {

// How a drawn key is built and what a click on it does.
enum class StudioKeyKind : std::uint8_t {
    standard, // a typing key: lights and clicks, nothing more
    space,
    arrow,
    functionKey, // F1 to F12: customizable, with a callout while selected
    capsLock, // customizable, a face of its own
    special, // fn/Globe, right Command, right Option: customizable
    touchId,
};

// Where a legend sits on the key top.
enum class LegendAlignment : std::uint8_t { center, leading, trailing, topLeading, bottomLeading };

// One key of the drawn keyboard. The identifier is what the tactile engine and the hover state name the key by.
struct StudioKey {
    QStringView id {};
    StudioKeyKind kind = StudioKeyKind::standard;
    int row = 0; // 0 (function row) to 5 (modifier row)
    double units = 1.0; // width in key units; the four arrow keys are one unit each, sharing a 3-unit cluster
    QStringView label {};
    QStringView subLabel {};
    QStringView icon {}; // symbol name
    LegendAlignment alignment = LegendAlignment::center;
    bool hasTactileNub = false;
    // A label size of its own: factor of the key height, with its floor; 0 for the layout's size.
    double labelSizeFactor = 0.0;
    double labelSizeFloor = 0.0;
    std::optional<FKey> fkey {}; // set on the 16 customizable keys
    // What a click hands the tactile engine; the identifier when empty.
    QStringView clickId {};
    // A second identifier that also draws the key pressed (the one the key path reports).
    QStringView pressedAlias {};

    bool isCustomizable() const { return fkey.has_value(); }
    QStringView pressId() const { return clickId.isEmpty() ? id : clickId; }
};

constexpr int kStudioKeyCount = 78;
constexpr int kStudioRowCount = 6;
constexpr int kCustomizableKeyCount = 16;

// Every drawn key, row by row from the top, each row left to right.
std::span<const StudioKey> studioKeys();
// The position of the key with this identifier in studioKeys(); none for an unknown one.
std::optional<int> studioKeyIndex(QStringView id);
// The position of the drawn key of a customizable key; none for the keys not drawn (section, F13 to F19).
std::optional<int> studioKeyIndex(FKey key);

} // namespace tobrin
