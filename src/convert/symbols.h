// The digit alphabet: as a table (one lookup per character, no branches,
// nothing computed at start-up) and as arithmetic that vectorises.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "arith/radix.h"

namespace tessarin {

inline constexpr std::string_view kSymbols = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
static_assert(kSymbols.size() == kMaxBase);

// The value of a byte that is no symbol: the first that no base has a digit
// of.
inline constexpr std::uint8_t kNotASymbol = kMaxBase;

// What BaseValue gives for a text that names no base of the alphabet's: the
// first value above the highest base.
inline constexpr int kNoBase = kMaxBase + 1;

// Value of each byte as a symbol: '0'-'9' are 0-9, 'A'-'Z' and 'a'-'z' are
// 10-35, every other byte is kNotASymbol; so "c is a digit of base b" is
// kSymbolValues[c] < b.
inline constexpr std::array<std::uint8_t, 256> kSymbolValues = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(kNotASymbol);
  for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<std::uint8_t>(c - '0');
  for (int c = 'A'; c <= 'Z'; ++c) values[c] = static_cast<std::uint8_t>(c - 'A' + 10);
  for (int c = 'a'; c <= 'z'; ++c) values[c] = static_cast<std::uint8_t>(c - 'a' + 10);
  return values;
}();

constexpr std::uint8_t SymbolValue(char c) {
  return kSymbolValues[static_cast<unsigned char>(c)];
}

// The same value by arithmetic, for loops the compiler can vectorise: a table
// lookup per byte would stop it.
constexpr std::uint8_t SymbolValueOf(std::uint8_t c) {
  const auto digit = static_cast<std::uint8_t>(c - '0');
  const auto letter = static_cast<std::uint8_t>((c | 0x20) - 'a');
  std::uint8_t value = kNotASymbol;
  value = letter < 26 ? static_cast<std::uint8_t>(letter + 10) : value;
  value = digit < 10 ? digit : value;
  return value;
}

// The symbol of a value 0 to 35, by arithmetic like SymbolValueOf.
constexpr char SymbolOf(std::uint8_t value) {
  return static_cast<char>(value + '0' + (value > 9 ? 'A' - '0' - 10 : 0));
}

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Value of a text of digits, for any length: leading zeros count nothing, and
// anything above kMaxBase reads as kNoBase; so does a text with any character
// that is not a digit, which keeps the sum in range whatever text comes in.
// Empty is 0.
constexpr int BaseValue(std::string_view digits) {
  int value = 0;
  for (char c : digits) {
    if (!IsDigit(c)) return kNoBase;
    value = value * 10 + (c - '0');
    if (value > static_cast<int>(kMaxBase)) return kNoBase;
  }
  return value;
}

// Whether text names a base the program works in: digits only, 2 to kMaxBase.
constexpr bool IsBaseText(std::string_view text) {
  const int value = BaseValue(text);
  return value >= 2 && value <= static_cast<int>(kMaxBase);
}

}  // namespace tessarin
