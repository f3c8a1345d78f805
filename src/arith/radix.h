// Radix conversion between digit values and Naturals: the low layer of base
// conversion. A digit here is a value 0 to base - 1 in one byte, most
// significant first; characters, blanks and signs belong to the layer above.
//
// Bases that are powers of two are bit slicing. Other bases pack k digits per
// word, base^k being the largest power of the base below 2^64; small numbers
// go word by word (multiply-add in, divide by base^k out), large ones by
// divide and conquer over the powers base^(k 2^i), built once per call by
// squaring.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "arith/natural.h"

namespace tessarin {

using DigitValue = std::uint8_t;

// The highest base, with a digit value for each of the 36 symbols.
inline constexpr unsigned kMaxBase = 36;

// Where conversion leaves the word-by-word method. Tests set these as low as
// 1 so that small numbers take the divide-and-conquer paths.
struct RadixCutoffs {
  std::size_t fromDigitsSplit = 600;  // digits: longer inputs are split in two
  // Words: larger numbers are divided by a power; a whole number, whose
  // powers are yet to be built, only from four times this.
  std::size_t toDigitsSplit = 20;
  EngineCutoffs multiply;
};

// value = the number written by digits in base (2 to 36), each digit below the
// base; no digits gives zero. Cost: O(M(n) log n) for n digits, M being the
// cost of a product; linear for a power-of-two base.
void DigitsToNatural(std::span<const DigitValue> digits, unsigned base, Natural& value,
                     const RadixCutoffs& cutoffs = {});

// digits = value in base (2 to 36), most significant first, with leading zeros
// up to width digits: width 0 or 1 gives normal form, zero being the one digit
// 0. Cost: O(M(n) log n) for n words; linear for a power-of-two base.
void NaturalToDigits(const Natural& value, unsigned base, std::size_t width,
                     std::vector<DigitValue>& digits, const RadixCutoffs& cutoffs = {});

// At least as many digits as value has in base, and at most two more.
std::size_t DigitBound(const Natural& value, unsigned base);

// out = value in base, in normal form (zero is the one digit 0), most
// significant first; returns the count. out holds DigitBound(value, base)
// digits. The same cost as NaturalToDigits.
std::size_t WriteDigits(const Natural& value, unsigned base, DigitValue* out,
                        const RadixCutoffs& cutoffs = {});

// The number of digits of base^exponent written in radix (both 2 to 36), as
// an exact count. A double-precision logarithm settles it unless the product
// lies within 1e-6 of a whole number; then the power is computed and
// compared with radix^(count - 1). Cost: O(1), or O(M(n)) for n words of the
// power in that rare case.
std::size_t DigitCountOfPower(unsigned base, std::size_t exponent, unsigned radix);

// The same count, always by computing the power and comparing.
std::size_t DigitCountOfPowerExactly(unsigned base, std::size_t exponent, unsigned radix);

}  // namespace tessarin
