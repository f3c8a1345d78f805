// Words into digits by fixed-point fractions: the digits of m < N = B^c are
// those of the fraction m / N, which multiplying by B moves out of the word
// one at a time. So a leaf takes one multiplication per step (two digits a
// step, B^2 at a time, their pair read from a table of the base), and no
// division. Many leaves are written in a row, so it is the multiplications
// and stores in flight that count, not the chain of one leaf's steps: four
// digits a step, split by a division by B^2, measured a third slower.
//
// Why it is exact. Let f = m 2^64 / N + e be an integer, 0 <= e and e N <
// 2^64. For any j <= c write m = D B^(c - j) + r, D the first j digits and
// r < B^(c - j). Then
//   f B^j = D 2^64 + (r 2^64 / B^(c - j) + e B^j),
// and the bracket is below 2^64: its first term is at most 2^64 - 2^64 /
// B^(c - j), as r <= B^(c - j) - 1, and e B^j < 2^64 / B^(c - j), as e N <
// 2^64. So D is the high part of f B^j for every j, and the digits come out
// of f exactly: multiplying the low word by B^i, the high word is the next i
// digits and the low word is f B^j mod 2^64 for the steps after. With j = 0,
// f itself is below 2^64.
//
// Making f with one multiplication: for N not a power of two, 2^s < N <
// 2^(s + 1), R = ceil(2^(64 + s) / N) is below 2^64 and t = R N - 2^(64 + s)
// lies in [0, N). Then m R / 2^s = m 2^64 / N + m t / (N 2^s), and
// f = floor(m R / 2^s) + 1 has e in (0, 1 + m t / (N 2^s)], so that
// e N < 2^64 holds when (2^s + t) N <= 2^(64 + s), or t N <= 2^s (2^64 - N).
// The compiler checks that for every base: it holds for a whole word B^k but
// in bases 10, 19, 23 and 30, whose words take the top digit off first by a
// division by the constant B^(k - 1), which the compiler makes a
// multiplication. A power of two N = 2^b needs no reciprocal: f = m 2^(64 - b)
// exactly, e = 0.
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "arith/radix_leaves.h"
#include "arith/words_internal.h"

namespace tessarin::detail {
namespace {

// The high word of a * b; low gets the low word.
inline Word MultiplyFull(Word a, Word b, Word& low) {
  const DoubleWord product = DoubleWord{a} * b;
  low = static_cast<Word>(product);
  return static_cast<Word>(product >> kWordBits);
}

// How m < n becomes the fraction f = m 2^64 / n + e.
struct FractionScale {
  bool powerOfTwo = false;  // f = m << shift, exactly
  Word reciprocal = 0;      // R = ceil(2^(64 + shift) / n); f = floor(m R / 2^shift) + 1
  int shift = 0;
  bool exact = false;  // e n < 2^64: every digit of f is right
};

constexpr FractionScale ScaleFor(Word n) {
  FractionScale scale;
  if (std::has_single_bit(n)) {
    scale.powerOfTwo = true;
    scale.shift = kWordBits - std::countr_zero(n);
    scale.exact = true;
    return scale;
  }
  const int s = std::bit_width(n) - 1;
  const DoubleWord top = DoubleWord{1} << (kWordBits + s);
  const DoubleWord r = (top + n - 1) / n;
  if (r >> kWordBits) return scale;
  const DoubleWord t = r * n - top;
  scale.reciprocal = static_cast<Word>(r);
  scale.shift = s;
  scale.exact = t * n <= (DoubleWord{1} << s) * ((DoubleWord{1} << kWordBits) - n);
  return scale;
}

// The two digits of each value below B^2, most significant first: a table
// in place of the division that would split them. Only the table of the base
// in use is read, a page or two.
template <unsigned B>
constexpr std::array<std::array<DigitValue, 2>, B * B> kPairs = [] {
  std::array<std::array<DigitValue, 2>, B * B> pairs{};
  for (unsigned v = 0; v < B * B; ++v) {
    pairs[v] = {static_cast<DigitValue>(v / B), static_cast<DigitValue>(v % B)};
  }
  return pairs;
}();

// The two digits of v < B^2.
template <unsigned B>
inline void WritePair(Word v, DigitValue* out) {
  std::memcpy(out, kPairs<B>[v].data(), 2);
}

// The c digits of m < B^c.
template <unsigned B, int C>
inline void WriteFraction(Word m, DigitValue* out) {
  constexpr FractionScale kScale = ScaleFor(WordPower(B, C));
  static_assert(kScale.exact, "the fraction's error could reach a digit");
  Word f = 0;
  if constexpr (kScale.powerOfTwo) {
    f = m << kScale.shift;
  } else {
    f = static_cast<Word>((DoubleWord{m} * kScale.reciprocal) >> kScale.shift) + 1;
  }
  int i = 0;
  if constexpr (C % 2 == 1) {
    out[0] = static_cast<DigitValue>(MultiplyFull(f, B, f));
    i = 1;
  }
  for (; i < C; i += 2) WritePair<B>(MultiplyFull(f, Word{B} * B, f), out + i);
}

template <unsigned B>
constexpr int kPerWord = PerWordOf(B);

// Whether a whole word's fraction is exact, or its top digit goes first.
template <unsigned B>
constexpr bool kTopFirst = !ScaleFor(WordPower(B, kPerWord<B>)).exact;

// The k digits of w < B^k.
template <unsigned B>
inline void WriteWord(Word w, DigitValue* out) {
  if constexpr (kTopFirst<B>) {
    constexpr Word kLow = WordPower(B, kPerWord<B> - 1);
    const Word top = w / kLow;
    out[0] = static_cast<DigitValue>(top);
    WriteFraction<B, kPerWord<B> - 1>(w - top * kLow, out + 1);
  } else {
    WriteFraction<B, kPerWord<B>>(w, out);
  }
}

template <unsigned B>
void WriteWords(const Word* groups, std::size_t n, DigitValue* out) {
  for (std::size_t i = n; i-- > 0; out += kPerWord<B>) WriteWord<B>(groups[i], out);
}

using WordsWriter = void (*)(const Word*, std::size_t, DigitValue*);

template <std::size_t... B>
constexpr std::array<WordsWriter, sizeof...(B)> MakeWriters(std::index_sequence<B...>) {
  return {&WriteWords<static_cast<unsigned>(B < 2 ? 2 : B)>...};
}

constexpr auto kWriters = MakeWriters(std::make_index_sequence<37>{});

// The k digits of w in a buffer of their own; returns k.
int WriteWordAside(Word w, unsigned base, std::array<DigitValue, kWordBits>& digits) {
  CheckHolds(base >= 2 && base <= 36);
  kWriters[base](&w, 1, digits.data());
  return DigitsPerWord(base);
}

}  // namespace

int DigitsPerWord(unsigned base) {
  return PerWordOf(base);
}

void WriteLeaves(const Word* groups, std::size_t n, unsigned base, DigitValue* out) {
  CheckHolds(base >= 2 && base <= 36);
  kWriters[base](groups, n, out);
}

void WriteLeaf(Word w, unsigned base, int count, DigitValue* out) {
  std::array<DigitValue, kWordBits> digits{};
  const int k = WriteWordAside(w, base, digits);
  CheckHolds(count >= 1 && count <= k);
  // The digits left out must be zeros: w below base^count.
  for (int i = 0; i < k - count; ++i) CheckHolds(digits[static_cast<std::size_t>(i)] == 0);
  std::memcpy(out, digits.data() + (k - count), static_cast<std::size_t>(count));
}

std::size_t WriteLeafTrimmed(Word w, unsigned base, DigitValue* out) {
  std::array<DigitValue, kWordBits> digits{};
  const int k = WriteWordAside(w, base, digits);
  int first = 0;
  while (first < k && digits[static_cast<std::size_t>(first)] == 0) ++first;
  std::memcpy(out, digits.data() + first, static_cast<std::size_t>(k - first));
  return static_cast<std::size_t>(k - first);
}

}  // namespace tessarin::detail
