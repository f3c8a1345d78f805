// The checks that every conversion makes before it computes anything, shared
// by the fast conversion and the paper reference so that both stop alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessarin {

struct ConversionInput {
  std::string symbols;  // the number without its blanks; each symbol below the base
  std::string base;     // "2" to "36", in normal form
  std::string toBase;   // likewise
};

// Raises "Illegal function call" for a base that is not digits only or not 2
// to 36, and for a character of num that is neither a blank nor a symbol of
// the base. Leading zeros of the bases are dropped: "016" is base 16.
ConversionInput CheckConversion(const std::string& num, const std::string& base,
                                const std::string& toBase);

// The value 2 to 36 of a base text, or the same stop as CheckConversion's.
int CheckedBase(const std::string& text);

// values = the values of num's symbols in base, blanks left out, in one pass
// that checks them as CheckConversion does (the same stop); returns how many.
// values holds num.size() entries.
std::size_t ReadSymbols(std::string_view num, int base, std::uint8_t* values);

}  // namespace tessarin
