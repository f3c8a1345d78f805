// Digits into words: each group of k digits becomes a word (its first k mod
// 8 digits one by one, the rest eight at a time by lane arithmetic), and the
// words are folded into the number by one multiply-add row by base^k each. A
// template per base makes every factor a constant.
#include <algorithm>
#include <array>
#include <utility>

#include "arith/radix_leaves.h"
#include "arith/words_internal.h"

namespace tessarin::detail {
namespace {

template <unsigned B>
constexpr std::size_t kPerWord = static_cast<std::size_t>(PerWordOf(B));

template <unsigned B>
Word GroupValue(const DigitValue* d, std::size_t count) {
  Word w = 0;
  for (std::size_t i = 0; i < count; ++i) w = w * B + d[i];
  return w;
}

// The value of eight digits d[0..8), read as one word: neighbouring lanes
// join in pairs, pairs in fours, fours in the eight, each step one
// multiplication for all lanes at once. Every lane stays below its width:
// 35 * 36 + 35 < 2^16, 1295 * 36^2 + 1295 < 2^32, and 36^8 < 2^64. The word
// is put together byte by byte, d[0] lowest, which compilers make one load
// where the byte order allows it.
template <unsigned B>
Word EightDigitsValue(const DigitValue* d) {
  Word x = 0;
  for (int i = 0; i < 8; ++i) x |= Word{d[i]} << (8 * i);
  x = (x & 0x00FF00FF00FF00FF) * B + ((x >> 8) & 0x00FF00FF00FF00FF);
  x = (x & 0x0000FFFF0000FFFF) * (B * B) + ((x >> 16) & 0x0000FFFF0000FFFF);
  return (x & 0x00000000FFFFFFFF) * WordPower(B, 4) + (x >> 32);
}

// A whole group of k digits: the pieces independent of one another.
template <unsigned B>
Word FullGroupValue(const DigitValue* d) {
  constexpr std::size_t kHead = kPerWord<B> % 8;
  Word w = GroupValue<B>(d, kHead);
  for (std::size_t at = kHead; at < kPerWord<B>; at += 8) {
    w = w * WordPower(B, 8) + EightDigitsValue<B>(d + at);
  }
  return w;
}

template <unsigned B>
void ReadWords(const DigitValue* d, std::size_t n, Word* w) {
  constexpr std::size_t k = kPerWord<B>;
  constexpr Word kBig = WordPower(B, static_cast<int>(k));
  // base^n <= (base^k)^ceil(n / k): the value takes at most the groups' words.
  const std::size_t words = (n + k - 1) / k + 1;
  std::size_t size = 0;
  const std::size_t first = n == 0 ? 0 : n % k == 0 ? k : n % k;
  if (first) w[size++] = GroupValue<B>(d, first);
  for (std::size_t at = first; at < n; at += k) {
    Word top = MultiplyRow(w, w, size, kBig);
    top += AddCarry(w, size, FullGroupValue<B>(d + at));  // below base^k: no carry out
    if (top) {
      CheckIndex(size, words);
      w[size++] = top;
    }
  }
  std::fill(w + size, w + words, Word{0});
}

using WordsReader = void (*)(const DigitValue*, std::size_t, Word*);

template <std::size_t... B>
constexpr std::array<WordsReader, sizeof...(B)> MakeReaders(std::index_sequence<B...>) {
  return {&ReadWords<static_cast<unsigned>(B < 2 ? 2 : B)>...};
}

constexpr auto kReaders = MakeReaders(std::make_index_sequence<37>{});

}  // namespace

void ReadLeaf(const DigitValue* digits, std::size_t n, unsigned base, Word* w) {
  CheckHolds(base >= 2 && base <= 36);
  kReaders[base](digits, n, w);
}

}  // namespace tessarin::detail
