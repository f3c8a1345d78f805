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

#include "arith/multiply_internal.h"
#include "arith/radix_internal.h"
#include "arith/radix_leaves.h"
#include "arith/words_internal.h"
#include "base/uninitialized.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <optional>
#include <utility>

namespace tessarin {
namespace {

// log2 of each base, correctly rounded: the estimates below need no maths
// library.
// clang-format off
constexpr std::array<double, kMaxBase + 1> kLog2Of = {
    0.0, 0.0, 1.0, 1.584962500721156, 2.0, 2.321928094887362, 2.584962500721156, 2.807354922057604,
    3.0, 3.169925001442312, 3.321928094887362, 3.4594316186372973, 3.584962500721156,
    3.700439718141092, 3.807354922057604, 3.9068905956085187, 4.0, 4.087462841250339,
    4.169925001442312, 4.247927513443585, 4.321928094887363, 4.392317422778761, 4.459431618637297,
    4.523561956057013, 4.584962500721156, 4.643856189774724, 4.700439718141092, 4.754887502163468,
    4.807354922057604, 4.857980995127572, 4.906890595608519, 4.954196310386875, 5.0,
    5.044394119358453, 5.087462841250339, 5.129283016944966, 5.169925001442312,
};
// clang-format on

double Log2Of(unsigned base) {
  detail::CheckHolds(base >= 2 && base <= kMaxBase);
  return kLog2Of[base];
}

bool IsPowerOfTwo(unsigned base) {
  return std::has_single_bit(base);
}

// The word packing of one base.
struct Packing {
  unsigned base = 10;
  int perWord = 19;       // k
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
  return p;
}

// A power P(i) = odd * 2^(64 zeroWords): the words from its lowest nonzero one
// up, in the power table's block, and the count of zero words below them.
struct PowerView {
  const Word* odd = nullptr;
  std::size_t size = 0;
  std::size_t zeroWords = 0;

  std::size_t Words() const { return zeroWords + size; }
  Natural ToNatural() const {
    Natural n;
    n.words.reserve(Words());
    n.words.assign(zeroWords, 0);
    n.words.insert(n.words.end(), odd, odd + size);
    return n;
  }
};

// -1, 0 or 1 as y is below, equal to or above the power.
int ComparePower(const Natural& y, const PowerView& p) {
  if (y.words.size() != p.Words()) return y.words.size() < p.Words() ? -1 : 1;
  if (const int c = detail::CompareWords(y.words.data() + p.zeroWords, p.odd, p.size)) return c;
  return detail::TrimmedSize(y.words.data(), p.zeroWords) != 0 ? 1 : 0;
}

// The words of P(i), within one: its bits are 2^i k log2(base), rounded down,
// and one.
std::size_t PowerWordsEstimate(const Packing& p, std::size_t i) {
  detail::CheckHolds(i < kWordBits);
  const double bits = p.perWord * Log2Of(p.base) * static_cast<double>(Word{1} << i);
  return static_cast<std::size_t>(bits / kWordBits) + 1;
}

// The block that P(0) to P(top) take: each power's words and two more, which
// also holds the last square before it is trimmed.
std::size_t PowerBlockWords(const Packing& p, std::size_t top) {
  std::size_t words = 0;
  for (std::size_t i = 0; i <= top; ++i) words += PowerWordsEstimate(p, i) + 2;
  return words;
}

// The powers P(0), P(1), ... of one conversion, built as far as it needs, in
// one block allocated once: each square is written just past the power before
// it. capacity bounds what the powers that will be built take; a square that
// would pass it is a fault.
class PowerTable {
 public:
  PowerTable(const Packing& packing, std::size_t capacity, const EngineCutoffs& cutoffs)
      : cutoffs_(cutoffs), capacity_(std::max<std::size_t>(capacity, 1)) {
    block_ = MakeUninitializedArray<Word>(capacity_);
    block_[0] = packing.bigBase;
    powers_[0] = {block_.get(), 1, 0};
    built_ = 1;
    end_ = 1;
  }

  // Builds P(i) if it is not yet built; squares need scratch, which grows if
  // it has to.
  const PowerView& Power(std::size_t i, std::vector<Word>& scratch) {
    detail::CheckIndex(i, powers_.size());
    for (; built_ <= i; ++built_) {
      const PowerView& last = powers_[built_ - 1];
      detail::CheckBound(end_ + 2 * last.size, capacity_);
      Word* square = block_.get() + end_;
      const std::size_t need = detail::SquareScratch(last.size, detail::Usable(cutoffs_));
      if (scratch.size() < need) scratch.resize(need);
      detail::SquareWords(square, last.odd, last.size, scratch.data(), cutoffs_);
      std::size_t low = 0, size = detail::TrimmedSize(square, 2 * last.size);
      while (square[low] == 0) ++low;  // the odd part's low word may square to zero
      powers_[built_] = {square + low, size - low, 2 * last.zeroWords + low};
      end_ += size;
    }
    return powers_[i];
  }

  // The scratch that squaring a power of the given words takes: a first
  // guess from a bound on the largest square's operand, which Power checks.
  static std::size_t SquareBound(std::size_t words, const EngineCutoffs& cutoffs) {
    return detail::SquareScratch(words, detail::Usable(cutoffs));
  }

  // P(i) once built.
  const PowerView& Built(std::size_t i) const {
    detail::CheckIndex(i, built_);
    return powers_[i];
  }

  // The divisor of P(i), made at its first use; every power the conversion
  // divides by is built by then.
  const BigDivisor& Divisor(std::size_t i) {
    if (divisors_.empty()) divisors_.resize(built_);
    detail::CheckIndex(i, divisors_.size());
    if (divisors_[i].normalized.empty())
      divisors_[i] = MakeBigDivisor({Built(i).odd, Built(i).size}, Built(i).zeroWords, cutoffs_);
    return divisors_[i];
  }

 private:
  EngineCutoffs cutoffs_;
  std::size_t capacity_;
  std::size_t built_ = 0;
  std::size_t end_ = 0;  // words of the block in use
  std::unique_ptr<Word[]> block_;
  std::array<PowerView, kWordBits> powers_{};
  std::vector<BigDivisor> divisors_;
};

// ---- Into a Natural ----

// The words that n digits take at most: base^n <= (base^k)^ceil(n / k), and
// one more for the carry of a multiply-add.
std::size_t WordsFor(std::size_t n, std::size_t k) {
  return (n + k - 1) / k + 1;
}

// The level of the split of n digits: the low part is k 2^level digits.
std::size_t SplitLevel(std::size_t n, std::size_t k) {
  std::size_t level = 0;
  while ((k << (level + 1)) < n) ++level;
  return level;
}

// Into a Natural above the word-by-word cutoff: the value of n digits is
// high * P(level) + low, the low part the last k 2^level digits. Every node
// works in one buffer, laid out as a stack: the low part's words, the high
// part's, then what the children need, which the product of high and the
// power then reuses. The parts keep their full WordsFor widths (the high
// part's top words may be zero), so that what a node needs is known before
// any digit is read.
class DigitsReader {
 public:
  DigitsReader(const Packing& p, std::size_t n, const RadixCutoffs& cutoffs)
      : p_(p),
        k_(static_cast<std::size_t>(p.perWord)),
        cutoffs_(cutoffs),
        usable_(detail::Usable(cutoffs.multiply)) {
    if (!Splits(n)) return;  // read by words: no powers, no stack
    const std::size_t top = SplitLevel(n, k_);
    powers_.emplace(p, PowerBlockWords(p, top), cutoffs.multiply);
    // One allocation for the stack, which first serves the squares of the
    // powers: sized by bounds before they are built, checked after.
    const std::size_t squared = top == 0 ? 0 : std::size_t{1} << (top - 1);  // P(top - 1)'s bound
    stack_.reserve(std::max(Need(n, true), PowerTable::SquareBound(squared, cutoffs_.multiply)));
    for (std::size_t i = 0; i <= top; ++i) powers_->Power(i, stack_);
    const std::size_t need = Need(n, false);
    if (stack_.size() < need) stack_.resize(need);
  }

  // w has WordsFor(n) words.
  void Read(const DigitValue* d, std::size_t n, Word* w) { Read(d, n, w, stack_.data()); }

 private:
  bool Splits(std::size_t n) const { return n > std::max(cutoffs_.fromDigitsSplit, k_); }

  // The product's operands: the high part at full width and the power's odd
  // words, or their bound 2^level before the power is built.
  std::size_t ProductNeed(std::size_t highWords, std::size_t level, bool bound) const {
    const std::size_t power = bound ? std::size_t{1} << level : powers_->Built(level).size;
    return detail::ProductScratch(std::max(highWords, power), std::min(highWords, power), usable_);
  }

  // The stack that reading n digits takes.
  std::size_t Need(std::size_t n, bool bound) const {
    if (!Splits(n)) return 0;
    const std::size_t level = SplitLevel(n, k_), lowLength = k_ << level;
    const std::size_t lowWords = WordsFor(lowLength, k_), highWords = WordsFor(n - lowLength, k_);
    return lowWords + highWords +
           std::max({Need(lowLength, bound), Need(n - lowLength, bound),
                     ProductNeed(highWords, level, bound)});
  }

  void Read(const DigitValue* d, std::size_t n, Word* w, Word* stack) {
    if (!Splits(n)) {
      detail::ReadLeaf(d, n, p_.base, w);  // WordsFor(n) words
      return;
    }
    const std::size_t level = SplitLevel(n, k_), lowLength = k_ << level;
    const std::size_t lowWords = WordsFor(lowLength, k_), highWords = WordsFor(n - lowLength, k_);
    Word* low = stack;
    Word* high = low + lowWords;
    Word* rest = high + highWords;
    Read(d + (n - lowLength), lowLength, low, rest);
    Read(d, n - lowLength, high, rest);
    // w = high * P(level) + low, in WordsFor(n) words, which hold it:
    // highWords + P's words <= WordsFor(n) for P(level) of at most 2^level words.
    const PowerView& power = powers_->Built(level);
    const std::size_t words = WordsFor(n, k_), productWords = highWords + power.size;
    detail::CheckBound(power.zeroWords + productWords, words);
    std::fill(w, w + power.zeroWords, Word{0});
    if (highWords >= power.size) {
      detail::MultiplyWords(w + power.zeroWords, high, highWords, power.odd, power.size, rest,
                            cutoffs_.multiply);
    } else {
      detail::MultiplyWords(w + power.zeroWords, power.odd, power.size, high, highWords, rest,
                            cutoffs_.multiply);
    }
    std::fill(w + power.zeroWords + productWords, w + words, Word{0});
    const Word carry = detail::AddLonger(w, w, words, low, lowWords);
    detail::CheckHolds(carry == 0);  // the sum is below base^n
  }

  const Packing& p_;
  std::size_t k_;
  RadixCutoffs cutoffs_;
  EngineCutoffs usable_;
  std::optional<PowerTable> powers_;  // when the digits split
  std::vector<Word> stack_;
};

// ---- Out of a Natural ----

// The buffers of one conversion's recursion: a pair of numbers for each level
// (a level's pair outlives the levels below it, which reuse theirs from node
// to node), the divisions' buffers and the leaves'. Each level's pair is
// sized once for the largest quotient and remainder of its level, so that
// nothing is allocated past the first node of a level.
struct RadixScratch {
  RadixScratch(std::size_t levelCount, unsigned base, const EngineCutoffs& cutoffs)
      : levels(levelCount), fractions(base, cutoffs) {}
  std::vector<std::pair<Natural, Natural>> levels;  // sized once: references into it persist
  DivisionScratch division;
  std::vector<Word> rest;
  std::vector<Word> groups;
  bool byFractions = false;  // the padded leaves, from their width's second
  detail::LeafFractions fractions;
};

// Numbers of this many words and more write their padded leaves by
// fractions, the rest by dividing by base^k: each width's reciprocal pays
// only over many leaves (measured: 64 words took a tenth longer by
// fractions, 512 and 1,700 words to base 36 some 8 % less).
constexpr std::size_t kLeafFractionWords = 256;

// Word by word: groups from the low end by repeated division by base^k.
// width 0: normal form of y > 0; otherwise exactly width digits (a multiple of
// k, with y below base^width). Returns the count. Cost: O(n^2) word steps.
std::size_t NaturalToDigitsByWords(const Natural& y, const Packing& p, std::size_t width,
                                   RadixScratch& scratch, DigitValue* out) {
  if (width > 0 && scratch.byFractions && scratch.fractions.Ready(width)) {
    scratch.fractions.Write(y, width, out, scratch.rest, scratch.groups);
    return width;
  }
  auto& rest = scratch.rest;
  // A word more than y's: the fraction of a padded leaf, written in the same
  // buffer, takes one word more than the leaf's value.
  rest.reserve(y.words.size() + 1);
  rest.assign(y.words.begin(), y.words.end());
  auto& groups = scratch.groups;
  groups.clear();
  // A group carries 59 bits at least, and a sweep goes at most two past the top.
  groups.reserve(2 * rest.size() + 2);
  std::size_t size = rest.size();
  if (p.divisor.shift == 0) {
    while (size > 2) {  // three groups a sweep, where the divisor needs no shift
      std::array<Word, 3> three{};
      detail::DivideWordsThrice(rest.data(), size, p.divisor, three);
      groups.insert(groups.end(), three.begin(), three.end());
      while (size > 0 && rest[size - 1] == 0) --size;
    }
  }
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
    detail::CheckHolds(slots * k == width);
    detail::CheckBound(groups.size(), slots);
    std::fill(out, out + (slots - groups.size()) * k, DigitValue{0});
    detail::WriteLeaves(groups.data(), groups.size(), p.base, out + (slots - groups.size()) * k);
    return width;
  }
  detail::CheckHolds(!groups.empty());
  const std::size_t count = detail::WriteLeafTrimmed(groups.back(), p.base, out);
  detail::WriteLeaves(groups.data(), groups.size() - 1, p.base, out + count);
  return count + (groups.size() - 1) * k;
}

// y < P(level + 1); level -1 means y < P(0). Padded: exactly k 2^(level+1)
// digits. Returns the count written.
// y is never one of the numbers of this level's pair or a lower one's.
std::size_t NaturalToDigitsSplit(const Natural& y, int level, bool padded, const Packing& p,
                                 PowerTable& powers, const RadixCutoffs& cutoffs,
                                 RadixScratch& scratch, DigitValue* out) {
  const std::size_t width = padded ? static_cast<std::size_t>(p.perWord) << (level + 1) : 0;
  // y < P(level + 1) = P(level)^2: a y past that would be written in the
  // wrong number of digits, or by words at quadratic cost.
  const std::size_t bound =
      level < 0 ? 1 : 2 * powers.Built(static_cast<std::size_t>(level)).Words();
  detail::CheckBound(y.words.size(), bound);
  if (level < 0 || y.words.size() <= cutoffs.toDigitsSplit) {
    return NaturalToDigitsByWords(y, p, width, scratch, out);
  }
  const auto at = static_cast<std::size_t>(level);
  const PowerView& power = powers.Built(at);
  if (!padded && ComparePower(y, power) < 0) {
    return NaturalToDigitsSplit(y, level - 1, false, p, powers, cutoffs, scratch, out);
  }
  auto& [high, low] = scratch.levels[at];
  if (high.words.capacity() == 0) {
    // y < P(level)^2: the quotient and the remainder have at most P's words
    // and one more.
    high.words.reserve(power.Words() + 2);
    low.words.reserve(power.Words() + 2);
  }
  if (!padded && 2 * y.words.size() < 3 * power.Words() &&
      power.Words() >= cutoffs.multiply.barrett) {
    // The left edge of the tree, where the quotient is short: the power's
    // full reciprocal would cost more than this one division saves. A power
    // below the Barrett cutoff has none; its long division costs no more.
    DivideShortQuotient(y, power.ToNatural(), high, low, cutoffs.multiply);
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
  detail::CheckHolds(base >= 2 && base <= kMaxBase);
  if (IsPowerOfTwo(base)) {
    detail::DigitsToNaturalByBits(digits, static_cast<unsigned>(std::countr_zero(base)), value);
    return;
  }
  const Packing p = PackingOf(base);
  const std::size_t n = digits.size(), k = static_cast<std::size_t>(p.perWord);
  DigitsReader reader(p, n, cutoffs);
  value.words.resize(WordsFor(n, k));
  reader.Read(digits.data(), n, value.words.data());
  Trim(value);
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
  const double digits = static_cast<double>(BitWidth(value)) / Log2Of(base);
  return static_cast<std::size_t>(digits) + 2;
}

std::size_t WriteDigits(const Natural& value, unsigned base, DigitValue* out,
                        const RadixCutoffs& cutoffs) {
  detail::CheckHolds(base >= 2 && base <= kMaxBase);
  if (IsPowerOfTwo(base)) {
    return detail::NaturalToDigitsByBits(value, static_cast<unsigned>(std::countr_zero(base)), out);
  }
  if (IsZero(value)) {
    out[0] = 0;
    return 1;
  }
  const Packing p = PackingOf(base);
  const std::size_t words = value.words.size();
  // A split at the top pays for building its powers as well, which the
  // splits below it share, and in a fresh process for running the split's
  // code for the first time: up to four times the cutoff, writing by words
  // costs a whole run less (measured).
  if (words <= 4 * cutoffs.toDigitsSplit) {
    RadixScratch scratch(0, base, cutoffs.multiply);
    return NaturalToDigitsByWords(value, p, 0, scratch, out);
  }
  // The top level: the largest P(i) not above the value, so the value < P(i)^2.
  // P(i + 1) is built only when 2 P(i)'s words - 1 <= the value's, P(i)
  // then having at most half the value's words and one.
  std::size_t last = 0;  // past it, 2 (estimate - 1) - 1 > words
  while (2 * PowerWordsEstimate(p, last) <= words + 3) ++last;
  PowerTable powers(p, PowerBlockWords(p, last), cutoffs.multiply);
  int level = -1;
  {
    std::vector<Word> squares;  // freed before the divisions start
    squares.reserve(PowerTable::SquareBound((words + 1) / 2, cutoffs.multiply));
    for (std::size_t next = 0;; ++next) {
      if (next > 0 && 2 * powers.Built(next - 1).Words() - 1 > words) break;
      if (ComparePower(value, powers.Power(next, squares)) < 0) break;
      level = static_cast<int>(next);
    }
  }
  RadixScratch scratch(static_cast<std::size_t>(level + 1), base, cutoffs.multiply);
  scratch.byFractions = words >= kLeafFractionWords;
  return NaturalToDigitsSplit(value, level, false, p, powers, cutoffs, scratch, out);
}

std::size_t DigitCountOfPowerExactly(unsigned base, std::size_t exponent, unsigned radix) {
  const double estimate = static_cast<double>(exponent) * Log2Of(base) / Log2Of(radix);
  // The estimate is off by far less than one; the count is c or a neighbour.
  std::size_t count = static_cast<std::size_t>(estimate) + 1;
  const Natural power = PowerOf(base, exponent);
  while (count > 1 && Compare(power, PowerOf(radix, count - 1)) < 0) --count;
  while (Compare(power, PowerOf(radix, count)) >= 0) ++count;
  return count;
}

std::size_t DigitCountOfPower(unsigned base, std::size_t exponent, unsigned radix) {
  const double estimate = static_cast<double>(exponent) * Log2Of(base) / Log2Of(radix);
  const double fraction = estimate - static_cast<double>(static_cast<std::size_t>(estimate));
  if (fraction < 1e-6 || fraction > 1 - 1e-6) {
    return DigitCountOfPowerExactly(base, exponent, radix);
  }
  return static_cast<std::size_t>(estimate) + 1;
}

}  // namespace tessarin
