// The leaves of the radix conversion: single words turned into digits and
// back. For each base, k digits fill a word (base^k < 2^64 <= base^(k+1)).
// Internal to src/arith.
#pragma once

#include <cstddef>

#include "arith/radix.h"
#include "arith/word.h"

namespace tessarin::detail {

// k for base (2 to 36).
int DigitsPerWord(unsigned base);

// w = the value of n digits, most significant first, in (n + k - 1) / k + 1
// words, the words above the value zero. Cost: n / k multiply-add rows, the
// longest n / k words.
void ReadLeaf(const DigitValue* digits, std::size_t n, unsigned base, Word* w);

// Writes groups[n - 1], ..., groups[0], each below base^k, as k digits each,
// most significant first: n k digits. Cost: about one multiplication per
// two digits, and no division.
void WriteLeaves(const Word* groups, std::size_t n, unsigned base, DigitValue* out);

// Writes w < base^count (count 1 to k) as exactly count digits, with leading
// zeros.
void WriteLeaf(Word w, unsigned base, int count, DigitValue* out);

// Writes w (0 < w < base^k) without leading zeros; returns the count.
std::size_t WriteLeafTrimmed(Word w, unsigned base, DigitValue* out);

}  // namespace tessarin::detail
