#pragma once

#include "Tobrin/model/KeyAction.h"
#include "Tobrin/model/RawEnum.h"

#include <QString>

#include <cstdint>

namespace tobrin {

// The keys the program can take over, in declaration order: the function row first, then the rest.
// clang-format off
enum class FKey : std::uint8_t {
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    capsLock, rightOption, rightCommand, fnGlobe, section,
    f13, f14, f15, f16, f17, f18, f19,
};
// clang-format on

constexpr int kFKeyCount = 24;

template <> std::optional<FKey> fromRaw<FKey>(QStringView text);
template <> std::span<const FKey> allCases<FKey>();

std::span<const FKey> functionRowKeys(); // F1 to F12
std::span<const FKey> primeSpecialKeys(); // Caps Lock, right Option, right Command, Fn/Globe, section
std::span<const FKey> extendedFKeys(); // F13 to F19

QString rawValue(FKey key);
QString displayName(FKey key);
QString defaultLabel(FKey key);
QString defaultIcon(FKey key);
std::uint16_t virtualKeyCode(FKey key);
KeyAction defaultAction(FKey key);
// True for F1 to F12 only: the keys governed by the function-key switch.
constexpr bool isFunctionRowKey(FKey key) { return static_cast<int>(key) < 12; }

// The key that arrives with a virtual key code, media-key type or HID usage; none for anything else.
std::optional<FKey> fkeyFromKeyCode(std::uint16_t keyCode);
std::optional<FKey> fkeyFromSystemKeyType(int keyType);
std::optional<FKey> fkeyFromHidUsage(std::uint32_t usage);
std::optional<FKey> fkeyFromPageUsage(std::uint32_t page, std::uint32_t usage);

} // namespace tobrin
