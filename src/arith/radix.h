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

// Where conversion leaves the word-by-word method. Tests set these as low as
// 1 so that small numbers take the divide-and-conquer paths.
struct RadixCutoffs {
  std::size_t fromDigitsSplit = 600;  // digits: longer inputs are split in two
  std::size_t toDigitsSplit = 20;     // words: larger numbers are divided by a power
  MultiplyCutoffs multiply;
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

}  // namespace tessarin
