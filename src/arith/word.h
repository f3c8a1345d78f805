// The ground floor of the word engine: the 64-bit word, the double word that
// holds a product of two, a word divisor prepared with its reciprocal, and the
// row kernels over arrays of words that multiply or divide by one word. Every
// other file of src/arith stands on this one; it knows nothing of Naturals,
// cutoffs or the algorithms built above it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "arith/double_word.h"

namespace tessarin {

using Word = std::uint64_t;
inline constexpr int kWordBits = 64;

// A word divisor prepared for division without a hardware divide per word:
// the divisor shifted to have its top bit set and the Moeller-Granlund
// reciprocal floor((2^128 - 1) / normalized) - 2^64.
struct WordDivisor {
  Word divisor = 1;
  Word normalized = Word{1} << 63;
  Word reciprocal = ~Word{0};
  int shift = 63;
};

// divisor must not be 0. Costs one hardware division.
WordDivisor MakeWordDivisor(Word divisor);

namespace detail {

// The row kernels, for the engine's families and the tests. Pointers name
// arrays of the stated length; results may not overlap operands unless said.

// r = a * m over n words; returns the high word. r may be a.
Word MultiplyWord(Word* r, const Word* a, std::size_t n, Word m);

// r += a * m over n words; returns the carry out of r[n-1].
Word AddMultiplyWord(Word* r, const Word* a, std::size_t n, Word m);

// q = x / d over n words (q may be x); returns the remainder.
Word DivideWords(Word* q, const Word* x, std::size_t n, const WordDivisor& d);

// x = x / d^2 over n words, in one sweep: the division of the quotient runs a
// word behind the first division, so that the two chains of dependent steps
// overlap. low gets x mod d, high (x / d) mod d.
void DivideWordsTwice(Word* x, std::size_t n, const WordDivisor& d, Word& low, Word& high);

// x = x / d^3 over n words, in one sweep, for a d with its top bit set (shift
// 0): three chains of steps, each a word behind the one before it.
// remainders[c] gets (x / d^c) mod d.
void DivideWordsThrice(Word* x, std::size_t n, const WordDivisor& d,
                       std::array<Word, 3>& remainders);

}  // namespace detail

}  // namespace tessarin
