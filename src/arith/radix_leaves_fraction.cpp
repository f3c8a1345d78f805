// Multiword leaves by fractions. N = base^width has m words, 0 <= y < N, and
// the fraction has M = m + 1 words.
//
// The reciprocal X = floor(2^(64 (m + M)) / N) = 2^(64 (m + M)) / N - d, 0 <=
// d < 1, is made once per width by one division. Then for q = floor(y X /
// 2^(64 m)), the high words of one product,
//   y 2^(64 M) / N - q = (y X / 2^(64 m) - q) + y d / 2^(64 m),
// both terms in [0, 1) as y < N < 2^(64 m). So f = q + 2 = y 2^(64 M) / N + e
// with 0 < e <= 2, and e N <= 2 N < 2^(64 M). The proof in
// radix_leaves_write.cpp, with 2^(64 M) for 2^64 and the group base B^k for
// the base, shows that multiplying f by B^k carries out each group of y, the
// most significant first, exactly, and keeps the rest of the fraction in f's
// M words; f itself is below 2^(64 M).
//
// The low words stop mattering as the groups come out. With f = r 2^(64 W) /
// N + e over W words (N now the power of the groups still to come, r < N,
// 0 < e, e N < 2^(64 W)), a step by B^k keeps e N, e growing by B^k and N
// shrinking by it. Dropping the low word, f' = floor(f / 2^64) + 1 = r
// 2^(64 (W - 1)) / N + e' with 0 < e' <= e / 2^64 + 1, and e' N < 2^(64 (W
// - 1)) holds when e N + 2^64 N < 2^(64 W), which bounds in bits on e and N
// show: then f' takes W - 1 words and the proof goes on. So the rows get
// shorter by about a word a group, and cost half what full rows would. A y of N or more would make
// f 2^(64 M) or more, past its words, which is checked: it stops rather than lose its top.
#include <algorithm>
#include <bit>

#include "arith/radix_leaves.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

LeafFractions::LeafFractions(unsigned base, const EngineCutoffs& cutoffs)
    : base_(base), k_(static_cast<std::size_t>(DigitsPerWord(base))), group_(1), cutoffs_(cutoffs) {
  for (std::size_t i = 0; i < k_; ++i) group_ *= base;
}

LeafFractions::Power& LeafFractions::PowerFor(std::size_t width) {
  for (Power& power : powers_) {
    if (power.width == width) return power;
  }
  if (powers_.empty()) powers_.reserve(4);  // the widths of one conversion, a few
  powers_.push_back({});
  powers_.back().width = width;
  return powers_.back();
}

bool LeafFractions::Ready(std::size_t width) {
  Power& power = PowerFor(width);
  if (++power.uses < 2) return false;
  if (power.uses == 2) {
    // N is made in the remainder's words, each buffer sized once and kept for
    // the next width: N grows a word a group, which would otherwise
    // reallocate as it doubles, and the divisor keeps a copy of it.
    Natural& n = remainder_;
    n.words.reserve(width / k_ + 2);
    n.words.assign(1, 1);
    for (std::size_t i = 0; i < width / k_; ++i) MultiplyAddWord(n, group_, 0);
    power.words = n.words.size();
    power.bits =
        (n.words.size() - 1) * kWordBits + static_cast<std::size_t>(std::bit_width(n.words.back()));
    const BigDivisor divisor = MakeBigDivisor(n, cutoffs_);
    // 2^(64 (2 m + 1)), in the words of the leaves' products, which are as
    // long: a leaf's y of m words times the reciprocal's m + 2.
    Natural& top = product_;
    top.words.assign(2 * power.words + 2, 0);
    top.words.back() = 1;
    Divide(top, divisor, power.reciprocal, remainder_);
  }
  return true;
}

void LeafFractions::Write(const Natural& y, std::size_t width, DigitValue* out) {
  Write(y, width, out, fraction_, groups_);
}

void LeafFractions::Write(const Natural& y, std::size_t width, DigitValue* out,
                          std::vector<Word>& fraction, std::vector<Word>& groupWords) {
  const std::size_t groups = width / k_;
  CheckHolds(groups * k_ == width);  // whole groups
  const Power& power = PowerFor(width);
  CheckHolds(power.uses >= 2);  // the reciprocal is made
  const std::size_t m = power.words, words = m + 1;
  Multiply(y, power.reciprocal, product_, cutoffs_);
  fraction.assign(words, 0);
  if (product_.words.size() > m) {
    const std::size_t high = product_.words.size() - m;
    CheckBound(high, words);
    std::copy(product_.words.begin() + static_cast<std::ptrdiff_t>(m), product_.words.end(),
              fraction.begin());
  }
  CheckHolds(AddCarry(fraction.data(), words, 2) == 0);
  groupWords.resize(groups);
  // Bounds in bits, e < 2^eBits and N < 2^nBits (N here the power of the
  // groups still to come), for dropping the fraction's low words as they stop
  // mattering.
  const int t = std::bit_width(group_) - 1;  // 2^t <= B^k < 2^(t + 1)
  int eBits = 2;
  auto nBits = static_cast<std::ptrdiff_t>(power.bits);
  Word* f = fraction.data();
  std::size_t w = words;
  for (std::size_t j = groups; j-- > 0;) {
    groupWords[j] = MultiplyRow(f, f, w, group_);
    eBits += t + 1;
    nBits -= t;
    while (w > 1 &&
           std::max(eBits, kWordBits) + 1 + nBits <= static_cast<std::ptrdiff_t>(w) * kWordBits) {
      ++f;
      --w;
      CheckHolds(AddCarry(f, w, 1) == 0);
      eBits = std::max(eBits - kWordBits, 0) + 1;
    }
  }
  WriteLeaves(groupWords.data(), groups, base_, out);
}

}  // namespace tessarin::detail
