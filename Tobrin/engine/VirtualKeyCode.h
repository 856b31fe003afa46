#pragma once

#include <cstdint>

namespace tobrin {

// The virtual key codes of the keys the executor types, by their place on a US keyboard.
namespace VirtualKey {
constexpr std::uint16_t a = 0;
constexpr std::uint16_t h = 4;
constexpr std::uint16_t z = 6;
constexpr std::uint16_t x = 7;
constexpr std::uint16_t c = 8;
constexpr std::uint16_t v = 9;
constexpr std::uint16_t q = 12;
constexpr std::uint16_t w = 13;
constexpr std::uint16_t r = 15;
constexpr std::uint16_t t = 17;
constexpr std::uint16_t leftBracket = 33;
constexpr std::uint16_t n = 45;
constexpr std::uint16_t space = 49;
constexpr std::uint16_t escape = 53;
constexpr std::uint16_t f5 = 96;
constexpr std::uint16_t f6 = 97;
constexpr std::uint16_t f3 = 99;
constexpr std::uint16_t f11 = 103;
// Help, where PC keyboards have Insert.
constexpr std::uint16_t help = 114;
constexpr std::uint16_t forwardDelete = 117;
constexpr std::uint16_t leftArrow = 123;
constexpr std::uint16_t rightArrow = 124;
constexpr std::uint16_t downArrow = 125;
constexpr std::uint16_t upArrow = 126;
} // namespace VirtualKey

} // namespace tobrin
