// Radix conversion. For a base that is not a power of two, k digits fill a
// word (base^k < 2^64 <= base^(k+1)); P(i) = base^(k 2^i) is the table of
// powers, P(0) one word and each next one the square of the last.
//
// Into a Natural: up to fromDigitsSplit digits, each group of k digits is a
// word, folded in by one multiply-add by base^k. Above it, the low part of
// k 2^i digits (the largest such below the length) and the high rest are
// converted separately and joined as high * P(i) + low.
//
// Out of a Natural: up to toDigitsSplit words, repeated division by base^k
// gives the groups of k digits from the low end. Above it, with y < P(i+1) =
// P(i)^2, one division by P(i) gives a high part, converted as it is, and a low
// part below P(i), converted to exactly k 2^i digits with leading zeros. Each
// P(i) gets its reciprocal once, at its first use.
//
// Trailing zero words of the powers (even bases) are kept out of products.
#include "arith/radix.h"

#include "arith/radix_internal.h"
#include "arith/words_internal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <utility>

namespace tessarin {
namespace {

bool IsPowerOfTwo(unsigned base) {
  return std::has_single_bit(base);
}

// Splits w < base^count into count digits, most significant first. One
// instance per base, so that the divisions are by a constant.
template <unsigned B>
void SplitWord(Word w, int count, DigitValue* out) {
  for (int i = count; i-- > 0;) {
    out[i] = static_cast<DigitValue>(w % B);
    w /= B;
  }
}

using Splitter = void (*)(Word, int, DigitValue*);

template <std::size_t... B>
constexpr std::array<Splitter, sizeof...(B)> MakeSplitters(std::index_sequence<B...>) {
  return {&SplitWord<static_cast<unsigned>(B < 2 ? 2 : B)>...};
}

constexpr auto kSplitters = MakeSplitters(std::make_index_sequence<37>{});

// The word packing of one base.
struct Packing {
  unsigned base = 10;
  int perWord = 19;       // k
  Word powers[4] = {};    // base, base^2, base^4 and base^8, to read eight digits at once
  Word bigBase = 0;       // base^k
  WordDivisor divisor{};  // base^k prepared for division
};

Packing PackingOf(unsigned base) {
  Packing p;
  p.base = base;
  p.perWord = 1;
  p.bigBase = base;
  while (p.bigBase <= ~Word{0} / base) {
    p.bigBase *= base;
    ++p.perWord;
  }
  p.divisor = MakeWordDivisor(p.bigBase);
  p.powers[0] = base;
  for (int i = 1; i < 4; ++i) p.powers[i] = p.powers[i - 1] * p.powers[i - 1];
  return p;
}

std::size_t TrailingZeroWords(const Natural& x) {
  std::size_t z = 0;
  while (z < x.words.size() && x.words[z] == 0) ++z;
  return z;
}

// out = a * power (out distinct from both), with the power's trailing zero
// words left out of the product, in out's own buffer.
void MultiplyByPower(const Natural& a, const Natural& power, Natural& out,
                     const MultiplyCutoffs& cutoffs) {
  if (IsZero(a)) {
    out.words.clear();
    return;
  }
  const std::size_t z = TrailingZeroWords(power);
  const Word* odd = power.words.data() + z;
  const std::size_t oddSize = power.words.size() - z, size = a.words.size();
  out.words.reserve(z + size + oddSize + 1);  // and the word of carry that AddInto adds
  out.words.assign(z + size + oddSize, 0);
  if (size >= oddSize) {
    detail::MultiplyWords(out.words.data() + z, a.words.data(), size, odd, oddSize, cutoffs);
  } else {
    detail::MultiplyWords(out.words.data() + z, odd, oddSize, a.words.data(), size, cutoffs);
  }
  Trim(out);
}

// x += y, in x's own buffer.
void AddInto(Natural& x, const Natural& y) {
  if (x.words.size() < y.words.size()) x.words.resize(y.words.size(), 0);
  const std::size_t n = x.words.size();
  x.words.push_back(0);
  x.words[n] = detail::AddLonger(x.words.data(), x.words.data(), n, y.words.data(), y.words.size());
  Trim(x);
}

// The buffers of one conversion's recursion: a pair of numbers for each level
// (a level's pair outlives the levels below it, which reuse theirs from node
// to node), the divisions' buffers and the leaves'. Past the first node of a
// level nothing is allocated unless a number outgrows its buffer.
struct RadixScratch {
  explicit RadixScratch(std::size_t levelCount) : levels(levelCount) {}
  std::vector<std::pair<Natural, Natural>> levels;  // sized once: references into it persist
  DivisionScratch division;
  std::vector<Word> rest;
  std::vector<Word> groups;
};

// P(i) has about 2^i words: this many serve numbers of up to 2^15 words (an
// answer's limit is far below) in one allocation; larger ones grow the table.
constexpr std::size_t kUsualPowers = 16;

// The powers P(i) of one call, built as far as needed.
class PowerTable {
 public:
  PowerTable(const Packing& packing, const MultiplyCutoffs& cutoffs) : cutoffs_(cutoffs) {
    powers_.reserve(kUsualPowers);
    divisors_.reserve(kUsualPowers);
    powers_.push_back(Natural{{packing.bigBase}});
  }

  const Natural& Power(std::size_t i) {
    while (powers_.size() <= i) {
      const Natural& last = powers_.back();
      const std::size_t z = TrailingZeroWords(last), oddSize = last.words.size() - z;
      Natural square;  // odd part squared, shifted up by the zero words twice
      square.words.assign(2 * last.words.size(), 0);
      detail::SquareWords(square.words.data() + 2 * z, last.words.data() + z, oddSize, cutoffs_);
      Trim(square);
      powers_.push_back(std::move(square));
    }
    return powers_[i];
  }

  const BigDivisor& Divisor(std::size_t i) {
    if (divisors_.size() <= i) divisors_.resize(i + 1);
    if (divisors_[i].normalized.empty()) divisors_[i] = MakeBigDivisor(Power(i), cutoffs_);
    return divisors_[i];
  }

 private:
  MultiplyCutoffs cutoffs_;
  std::vector<Natural> powers_;
  std::vector<BigDivisor> divisors_;
};

// ---- Into a Natural ----

Word GroupValue(const DigitValue* d, std::size_t count, unsigned base) {
  Word w = 0;
  for (std::size_t i = 0; i < count; ++i) w = w * base + d[i];
  return w;
}

// The value of eight digits d[0..8), read as one word: neighbouring lanes
// join in pairs, pairs in fours, fours in the eight, each step one
// multiplication for all lanes at once. Every lane stays below its width:
// 35 * 36 + 35 < 2^16, 1295 * 36^2 + 1295 < 2^32, and 36^8 < 2^64.
Word EightDigitsValue(const DigitValue* d, const Packing& p) {
  if constexpr (std::endian::native != std::endian::little) {
    return GroupValue(d, 8, p.base);
  }
  Word x = 0;
  std::memcpy(&x, d, sizeof x);  // d[0], the most significant, in the low byte
  x = (x & 0x00FF00FF00FF00FF) * p.powers[0] + ((x >> 8) & 0x00FF00FF00FF00FF);
  x = (x & 0x0000FFFF0000FFFF) * p.powers[1] + ((x >> 16) & 0x0000FFFF0000FFFF);
  return (x & 0x00000000FFFFFFFF) * p.powers[2] + (x >> 32);
}

// A whole group of k digits: its first k mod 8 digits one by one, the rest
// eight at a time, the pieces independent of one another.
Word FullGroupValue(const DigitValue* d, const Packing& p) {
  const auto k = static_cast<std::size_t>(p.perWord);
  const std::size_t head = k % 8;
  Word w = GroupValue(d, head, p.base);
  for (std::size_t at = head; at < k; at += 8) w = w * p.powers[3] + EightDigitsValue(d + at, p);
  return w;
}

// Word by word: the first group holds what is left over from whole groups.
// Cost: O(n^2 / k^2) word operations.
void DigitsToNaturalByWords(const DigitValue* d, std::size_t n, const Packing& p, Natural& value) {
  const std::size_t k = static_cast<std::size_t>(p.perWord);
  auto& w = value.words;  // its own buffer, reused
  w.assign(n / k + 1, 0);
  std::size_t size = 0;
  std::size_t first = n % k == 0 ? k : n % k;
  if (n == 0) first = 0;
  if (first) w[size++] = GroupValue(d, first, p.base);
  for (std::size_t at = first; at < n; at += k) {
    Word top = detail::MultiplyWord(w.data(), w.data(), size, p.bigBase);
    const Word group = FullGroupValue(d + at, p);
    // adding the group into the low word, and the carry up the number
    Word carry = group;
    for (std::size_t i = 0; i < size && carry; ++i) {
      w[i] += carry;
      carry = w[i] < carry;
    }
    top += carry;
    if (top) w[size++] = top;
  }
  w.resize(size);
  Trim(value);
}

// The level of the split of n digits: the low part is k 2^level digits.
std::size_t SplitLevel(std::size_t n, std::size_t k) {
  std::size_t level = 0;
  while ((k << (level + 1)) < n) ++level;
  return level;
}

void DigitsToNaturalSplit(const DigitValue* d, std::size_t n, const Packing& p, PowerTable& powers,
                          const RadixCutoffs& cutoffs, RadixScratch& scratch, Natural& value) {
  const std::size_t k = static_cast<std::size_t>(p.perWord);
  if (n <= std::max(cutoffs.fromDigitsSplit, k)) {
    DigitsToNaturalByWords(d, n, p, value);
    return;
  }
  const std::size_t level = SplitLevel(n, k);
  const std::size_t lowLength = k << level;
  auto& [high, low] = scratch.levels[level];
  DigitsToNaturalSplit(d, n - lowLength, p, powers, cutoffs, scratch, high);
  DigitsToNaturalSplit(d + (n - lowLength), lowLength, p, powers, cutoffs, scratch, low);
  MultiplyByPower(high, powers.Power(level), value, cutoffs.multiply);
  AddInto(value, low);
}

// ---- Out of a Natural ----

// Writes the word y < base^k as digits: exactly k when padded, else without
// leading zeros (y > 0). Returns the count.
std::size_t WriteGroup(Word y, const Packing& p, bool padded, DigitValue* out) {
  const Splitter split = kSplitters[p.base];
  if (padded) {
    split(y, p.perWord, out);
    return static_cast<std::size_t>(p.perWord);
  }
  int count = 0;
  for (Word rest = y; rest; rest /= p.base) ++count;
  split(y, count, out);
  return static_cast<std::size_t>(count);
}

// Word by word: groups from the low end by repeated division by base^k.
// width 0: normal form of y > 0; otherwise exactly width digits (a multiple of
// k, with y below base^width). Returns the count. Cost: O(n^2) word steps.
std::size_t NaturalToDigitsByWords(const Natural& y, const Packing& p, std::size_t width,
                                   RadixScratch& scratch, DigitValue* out) {
  auto& rest = scratch.rest;
  rest.assign(y.words.begin(), y.words.end());
  auto& groups = scratch.groups;
  groups.clear();
  groups.reserve(2 * rest.size() + 1);  // a group per 63 bits at least, and a sweep past the top
  std::size_t size = rest.size();
  while (size > 1) {  // two groups a sweep, their chains of steps side by side
    Word low = 0, high = 0;
    detail::DivideWordsTwice(rest.data(), size, p.divisor, low, high);
    groups.push_back(low);
    groups.push_back(high);
    while (size > 0 && rest[size - 1] == 0) --size;
  }
  while (size > 0) {
    groups.push_back(detail::DivideWords(rest.data(), rest.data(), size, p.divisor));
    while (size > 0 && rest[size - 1] == 0) --size;
  }
  while (groups.size() > 1 && groups.back() == 0) groups.pop_back();  // a sweep past the top
  const std::size_t k = static_cast<std::size_t>(p.perWord);
  if (width > 0) {
    const std::size_t slots = width / k;
    assert(slots * k == width && groups.size() <= slots);
    std::fill(out, out + (slots - groups.size()) * k, DigitValue{0});
    DigitValue* at = out + (slots - groups.size()) * k;
    for (std::size_t i = groups.size(); i-- > 0; at += k) WriteGroup(groups[i], p, true, at);
    return width;
  }
  assert(!groups.empty());
  std::size_t count = WriteGroup(groups.back(), p, false, out);
  for (std::size_t i = groups.size() - 1; i-- > 0; count += k) {
    WriteGroup(groups[i], p, true, out + count);
  }
  return count;
}

// y < P(level + 1); level -1 means y < P(0). Padded: exactly k 2^(level+1)
// digits. Returns the count written.
// y is never one of the numbers of this level's pair or a lower one's.
std::size_t NaturalToDigitsSplit(const Natural& y, int level, bool padded, const Packing& p,
                                 PowerTable& powers, const RadixCutoffs& cutoffs,
                                 RadixScratch& scratch, DigitValue* out) {
  const std::size_t width = padded ? static_cast<std::size_t>(p.perWord) << (level + 1) : 0;
  if (level < 0 || y.words.size() <= cutoffs.toDigitsSplit) {
    return NaturalToDigitsByWords(y, p, width, scratch, out);
  }
  const auto at = static_cast<std::size_t>(level);
  if (!padded && Compare(y, powers.Power(at)) < 0) {
    return NaturalToDigitsSplit(y, level - 1, false, p, powers, cutoffs, scratch, out);
  }
  auto& [high, low] = scratch.levels[at];
  const Natural& power = powers.Power(at);
  if (!padded && 2 * y.words.size() < 3 * power.words.size() &&
      power.words.size() >= cutoffs.multiply.barrett) {
    // The left edge of the tree, where the quotient is short: the power's
    // full reciprocal would cost more than this one division saves. A power
    // below the Barrett cutoff has none; its long division costs no more.
    DivideShortQuotient(y, power, high, low, cutoffs.multiply);
  } else {
    Divide(y, powers.Divisor(at), high, low, scratch.division);
  }
  std::size_t count =
      NaturalToDigitsSplit(high, level - 1, padded, p, powers, cutoffs, scratch, out);
  count += NaturalToDigitsSplit(low, level - 1, true, p, powers, cutoffs, scratch, out + count);
  return count;
}

std::size_t BitWidth(const Natural& value) {
  const auto& w = value.words;
  return w.empty()
             ? 0
             : (w.size() - 1) * kWordBits + static_cast<std::size_t>(std::bit_width(w.back()));
}

// base^exponent by squaring and multiplying, from the top bit of the exponent.
Natural PowerOf(unsigned base, std::size_t exponent) {
  Natural power{{1}};
  for (int bit = std::bit_width(exponent) - 1; bit >= 0; --bit) {
    Square(power, power);
    if ((exponent >> bit) & 1) MultiplyAddWord(power, base, 0);
  }
  return power;
}

void PadTo(std::size_t width, std::vector<DigitValue>& digits) {
  if (digits.size() < width) digits.insert(digits.begin(), width - digits.size(), DigitValue{0});
}

}  // namespace

void DigitsToNatural(std::span<const DigitValue> digits, unsigned base, Natural& value,
                     const RadixCutoffs& cutoffs) {
  assert(base >= 2 && base <= 36);
  if (IsPowerOfTwo(base)) {
    detail::DigitsToNaturalByBits(digits, static_cast<unsigned>(std::countr_zero(base)), value);
    return;
  }
  const Packing p = PackingOf(base);
  PowerTable powers(p, cutoffs.multiply);
  RadixScratch scratch(SplitLevel(digits.size(), static_cast<std::size_t>(p.perWord)) + 1);
  DigitsToNaturalSplit(digits.data(), digits.size(), p, powers, cutoffs, scratch, value);
}

void NaturalToDigits(const Natural& value, unsigned base, std::size_t width,
                     std::vector<DigitValue>& digits, const RadixCutoffs& cutoffs) {
  digits.resize(DigitBound(value, base));
  digits.resize(WriteDigits(value, base, digits.data(), cutoffs));
  PadTo(width, digits);
}

std::size_t DigitBound(const Natural& value, unsigned base) {
  // bits * log_base(2) is the digit count less at most one, rounded down; the
  // double's error is far below the second digit added.
  const double digits = static_cast<double>(BitWidth(value)) * std::log(2.0) / std::log(base);
  return static_cast<std::size_t>(digits) + 2;
}

std::size_t WriteDigits(const Natural& value, unsigned base, DigitValue* out,
                        const RadixCutoffs& cutoffs) {
  assert(base >= 2 && base <= 36);
  if (IsPowerOfTwo(base)) {
    return detail::NaturalToDigitsByBits(value, static_cast<unsigned>(std::countr_zero(base)), out);
  }
  if (IsZero(value)) {
    out[0] = 0;
    return 1;
  }
  const Packing p = PackingOf(base);
  PowerTable powers(p, cutoffs.multiply);
  // The top level: the largest P(i) not above the value, so the value < P(i)^2.
  // A power twice the value's size is never built.
  int level = -1;
  for (std::size_t next = 0;; ++next) {
    if (next > 0 && 2 * powers.Power(next - 1).words.size() - 1 > value.words.size()) break;
    if (Compare(powers.Power(next), value) > 0) break;
    level = static_cast<int>(next);
  }
  RadixScratch scratch(static_cast<std::size_t>(level + 1));
  return NaturalToDigitsSplit(value, level, false, p, powers, cutoffs, scratch, out);
}

std::size_t DigitCountOfPowerExactly(unsigned base, std::size_t exponent, unsigned radix) {
  const double estimate = static_cast<double>(exponent) * std::log(base) / std::log(radix);
  // The estimate is off by far less than one; the count is c or a neighbour.
  std::size_t count = static_cast<std::size_t>(std::floor(estimate)) + 1;
  const Natural power = PowerOf(base, exponent);
  while (count > 1 && Compare(power, PowerOf(radix, count - 1)) < 0) --count;
  while (Compare(power, PowerOf(radix, count)) >= 0) ++count;
  return count;
}

std::size_t DigitCountOfPower(unsigned base, std::size_t exponent, unsigned radix) {
  const double estimate = static_cast<double>(exponent) * std::log(base) / std::log(radix);
  const double fraction = estimate - std::floor(estimate);
  if (fraction < 1e-6 || fraction > 1 - 1e-6) {
    return DigitCountOfPowerExactly(base, exponent, radix);
  }
  return static_cast<std::size_t>(estimate) + 1;
}

}  // namespace tessarin
