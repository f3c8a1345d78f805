// The leaves of the radix conversion: single words turned into digits and
// back. For each base, k digits fill a word (base^k < 2^64 <= base^(k+1)).
// Internal to src/arith.
#pragma once

#include <cstddef>
#include <vector>

#include "arith/natural.h"
#include "arith/radix.h"
#include "arith/word.h"

namespace tessarin::detail {

// k for base (2 to 36).
int DigitsPerWord(unsigned base);

// The same k at compile time, for the templates of each base.
constexpr int PerWordOf(unsigned base) {
  Word power = base;
  int k = 1;
  for (; power <= ~Word{0} / base; ++k) power *= base;
  return k;
}

// base^exponent, for an exponent up to PerWordOf(base).
constexpr Word WordPower(unsigned base, int exponent) {
  Word power = 1;
  for (int i = 0; i < exponent; ++i) power *= base;
  return power;
}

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

// The padded leaves of one conversion, written by fractions: y < N =
// base^width (m words) becomes the fraction f = y 2^(64 (m + 1)) / N + e, 0 <
// e <= 2, by one product with a reciprocal of N, and each group of k digits,
// the most significant first, is then the word carried out of f * base^k. A
// division by base^k per group waits on its remainder at every word; these
// products do not. The reciprocal is made once per width, at its second leaf,
// so that a width with one leaf costs nothing more.
class LeafFractions {
 public:
  LeafFractions(unsigned base, const EngineCutoffs& cutoffs);

  // Whether leaves of width digits are written here: counts the call, and
  // makes the reciprocal at the second.
  bool Ready(std::size_t width);

  // Writes y < base^width as exactly width digits, width a multiple of k,
  // once Ready(width). Cost: one product of y by m + 2 words, and width / k
  // rows from m + 1 words down, a word shorter about every group.
  void Write(const Natural& y, std::size_t width, DigitValue* out);
  // The same in the caller's buffers for the fraction and the groups: a
  // conversion's, which its leaves written by words have already sized.
  void Write(const Natural& y, std::size_t width, DigitValue* out, std::vector<Word>& fraction,
             std::vector<Word>& groups);

 private:
  struct Power {
    std::size_t width = 0;
    std::size_t uses = 0;
    std::size_t words = 0;  // m
    std::size_t bits = 0;   // of N
    Natural reciprocal;     // floor(2^(64 (2 m + 1)) / N)
  };

  Power& PowerFor(std::size_t width);

  unsigned base_;
  std::size_t k_;
  Word group_;  // base^k
  EngineCutoffs cutoffs_;
  std::vector<Power> powers_;  // by width, a few
  Natural product_;
  Natural remainder_;  // of making a reciprocal, kept for the next width
  std::vector<Word> fraction_, groups_;
};

}  // namespace tessarin::detail
