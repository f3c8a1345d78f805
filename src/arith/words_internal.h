// The small helpers every family of the word engine shares: carries, borrows,
// comparison, trimming and one-bit shifts over raw word arrays, least
// significant word first, and the dispatch to the fastest add, subtract and
// multiply-add rows the processor offers. Internal to src/arith.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <type_traits>

#include "arith/word.h"
#include "base/stop.h"

namespace tessarin::detail {

// r = a + b over n words (r may be a or b); returns the carry out. Built by
// the x86-64 kernels where they are enabled, else by portable loops.
Word AddWords(Word* r, const Word* a, const Word* b, std::size_t n);

// r = a - b over n words (r may be a or b); returns the borrow out.
Word SubtractWords(Word* r, const Word* a, const Word* b, std::size_t n);

// sum = x + y and difference = x - y over n words, mod 2^(64 n), in one pass;
// each result may be x or y.
void AddAndSubtract(Word* sum, Word* difference, const Word* x, const Word* y, std::size_t n);

// r = a * m over n words by the fastest kernel at hand; returns the carry.
Word MultiplyRow(Word* r, const Word* a, std::size_t n, Word m);

// r += a * m + carry over n words in one pass; returns the carry word.
Word AddMultiplyRow(Word* r, const Word* a, std::size_t n, Word m, Word carry = 0);

// r -= a * m over n words in one pass; returns the borrow word, what is still
// to come off the words above.
Word SubtractMultiplyRow(Word* r, const Word* a, std::size_t n, Word m);

// For each j < bn in turn, r[j..j + an) += a * b[j], the carry out written
// to r[an + j]: the rows of a schoolbook product after its first.
void AddMultiplyRows(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn);

// The rows of a square's off-diagonal sum after its first, for n >= 3: for
// each i from 2 to n - 1 in turn, r[2i - 1..n + i - 1) += a[i..n) * a[i - 1],
// the carry out written to r[n + i - 1].
void AddMultiplyTriangle(Word* r, const Word* a, std::size_t n);

// r (2n words) = 2 r + the square of each a[i] at word 2i: a square from its
// off-diagonal sum. The result must fit in 2n words.
void AddSquaresDoubled(Word* r, const Word* a, std::size_t n);

// The portable loops, which the faster kernels fall back on for their tails.
Word AddWordsPortable(Word* r, const Word* a, const Word* b, std::size_t n, Word carry);
Word SubtractWordsPortable(Word* r, const Word* a, const Word* b, std::size_t n, Word borrow);
void AddMultiplyRowsPortable(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn);
void AddMultiplyTrianglePortable(Word* r, const Word* a, std::size_t n);
Word SubtractMultiplyWord(Word* r, const Word* a, std::size_t n, Word m);
void AddAndSubtractPortable(Word* sum, Word* difference, const Word* x, const Word* y,
                            std::size_t n);
void AddSquaresDoubledPortable(Word* r, const Word* a, std::size_t n);

// Every loop whose number of steps is proven calls this at each step past the
// first: a step beyond the bound is a fault of the engine, and the program
// stops with an internal error rather than give a result.
inline void CheckStep(int step, int bound, const char* file = __builtin_FILE(),
                      unsigned line = __builtin_LINE()) {
  if (step > bound) [[unlikely]]
    RaiseStop(kInternalError, file, line);
}

// The checks that guard memory or a result, on in every build like CheckStep:
// a value past its bound, an index past its array's size, or any other
// promise of a caller or a proof that fails stops the program with an
// internal error rather than let it touch the wrong words or give a wrong
// result. The bound takes the value's own unsigned type, so a value that
// wrapped below zero is seen as the huge number it is, never narrowed into
// a small one that passes.
template <std::unsigned_integral T>
inline void CheckBound(T value, std::type_identity_t<T> bound, const char* file = __builtin_FILE(),
                       unsigned line = __builtin_LINE()) {
  if (value > bound) [[unlikely]]
    RaiseStop(kInternalError, file, line);
}

template <std::unsigned_integral T>
inline void CheckIndex(T index, std::type_identity_t<T> size, const char* file = __builtin_FILE(),
                       unsigned line = __builtin_LINE()) {
  if (index >= size) [[unlikely]]
    RaiseStop(kInternalError, file, line);
}

inline void CheckHolds(bool holds, const char* file = __builtin_FILE(),
                       unsigned line = __builtin_LINE()) {
  if (!holds) [[unlikely]]
    RaiseStop(kInternalError, file, line);
}

// Adds carry into r[0..n); returns what is left over.
inline Word AddCarry(Word* r, std::size_t n, Word carry) {
  for (std::size_t i = 0; i < n && carry; ++i) {
    r[i] += carry;
    carry = r[i] < carry;
  }
  return carry;
}

// Subtracts borrow from r[0..n); returns what is left over.
inline Word SubtractBorrow(Word* r, std::size_t n, Word borrow) {
  for (std::size_t i = 0; i < n && borrow; ++i) {
    const Word before = r[i];
    r[i] = before - borrow;
    borrow = before < borrow;
  }
  return borrow;
}

// r[0..an) = a + b, an >= bn; returns the carry. r may be a.
inline Word AddLonger(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn) {
  const Word carry = AddWords(r, a, b, bn);
  if (r != a) std::copy(a + bn, a + an, r + bn);
  return AddCarry(r + bn, an - bn, carry);
}

// r[0..an) = a - b, an >= bn; returns the borrow. r may be a.
inline Word SubtractLonger(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn) {
  const Word borrow = SubtractWords(r, a, b, bn);
  if (r != a) std::copy(a + bn, a + an, r + bn);
  return SubtractBorrow(r + bn, an - bn, borrow);
}

// -1, 0 or 1 as a is below, equal to or above b, both n words.
inline int CompareWords(const Word* a, const Word* b, std::size_t n) {
  for (std::size_t i = n; i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// The size of a without its leading zero words.
inline std::size_t TrimmedSize(const Word* a, std::size_t n) {
  while (n > 0 && a[n - 1] == 0) --n;
  return n;
}

// r = |a - b| over a of n words and b of m <= n words; true when a < b.
inline bool AbsoluteDifference(Word* r, const Word* a, std::size_t n, const Word* b,
                               std::size_t m) {
  const std::size_t bTop = TrimmedSize(b, m);
  bool below = false;
  if (TrimmedSize(a + bTop, n - bTop) == 0) below = CompareWords(a, b, bTop) < 0;
  if (below) {
    SubtractWords(r, b, a, bTop);
    std::fill(r + bTop, r + n, Word{0});
  } else {
    SubtractLonger(r, a, n, b, m);
  }
  return below;
}

// x = x * 2 over n words; returns the bit shifted out.
inline Word ShiftLeftOne(Word* x, std::size_t n) {
  if (n == 0) return 0;
  // From the top down, each word from itself and the one below: no value
  // carried from word to word, so the compiler can take several at once.
  const Word out = x[n - 1] >> (kWordBits - 1);
  for (std::size_t i = n - 1; i > 0; --i) x[i] = (x[i] << 1) | (x[i - 1] >> (kWordBits - 1));
  x[0] <<= 1;
  return out;
}

// x = x / 2 over n words, rounded down.
inline void ShiftRightOne(Word* x, std::size_t n) {
  if (n == 0) return;
  for (std::size_t i = 0; i + 1 < n; ++i) x[i] = (x[i] >> 1) | (x[i + 1] << (kWordBits - 1));
  x[n - 1] >>= 1;
}

// One Moeller-Granlund 2-by-1 step: (u1 u0) / d for u1 < d, d normalised and
// v its reciprocal floor((2^128 - 1) / d) - 2^64. Sets remainder.
// The first correction is taken about half the time. In a chain of steps,
// each waiting for the last one's remainder, it goes by a mask, as a branch
// there would be mispredicted every other step (kByMask). Where the step
// starts a long row, as in long division, a branch lets the processor run
// the row on a guess, which costs less than waiting for the mask.
template <bool kByMask = true>
inline Word DivideStep(Word u1, Word u0, Word d, Word v, Word& remainder) {
  const DoubleWord q = DoubleWord{v} * u1 + ((DoubleWord{u1} << kWordBits) | u0);
  Word q1 = static_cast<Word>(q >> kWordBits) + 1;
  const Word q0 = static_cast<Word>(q);
  Word r = u0 - q1 * d;
  if constexpr (kByMask) {
    const Word over = Word{0} - static_cast<Word>(r > q0);
    q1 += over;
    r += d & over;
  } else if (r > q0) {
    --q1;
    r += d;
  }
  if (r >= d) [[unlikely]] {
    ++q1;
    r -= d;
  }
  remainder = r;
  return q1;
}

}  // namespace tessarin::detail
