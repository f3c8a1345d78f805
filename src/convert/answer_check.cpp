// The answer's check by residues. Nothing here uses the word engine: the
// arithmetic is 64-bit words and one double-word product, written out below.
//
// A text is read in chunks of L symbols, L a multiple of 4 with base^L no
// more than 2^64, so that a chunk's exact value fits a word: 64 binary
// digits, 16 decimal or hexadecimal ones, 12 of base 36. A chunk is read 8
// symbols at a time inside one word (each byte a symbol's value, then pairs,
// fours and eights combined by multiply-add), and the residues follow by
// Horner's rule over the chunks: four chunks a step, their products by the
// powers base^(L i) summed in a double word and folded once, which keeps one
// product, not four, on the path from step to step. The primes are 2^k - c
// with c small, so a fold is a shift, a mask and a small product.
#include "convert/answer_check.h"

#include <array>
#include <bit>
#include <cstring>
#include <string>

namespace tessarin {
namespace {

// An unsigned double word. Only what the check needs: the product of two
// words, sums, and the split at bit k of the fold.
struct Wide {
  std::uint64_t lo = 0;
  std::uint64_t hi = 0;
};

constexpr Wide Product(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  __extension__ typedef unsigned __int128 Double;
  const Double p = static_cast<Double>(a) * b;
  return {static_cast<std::uint64_t>(p), static_cast<std::uint64_t>(p >> 64)};
#else
  // Four products of half words, for targets without a double-word type.
  const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {(middle << 32) | (p00 & 0xFFFFFFFFu), p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32)};
#endif
}

constexpr Wide operator+(Wide a, Wide b) {
  const std::uint64_t lo = a.lo + b.lo;
  return {lo, a.hi + b.hi + (lo < a.lo ? 1u : 0u)};
}

constexpr Wide operator+(Wide a, std::uint64_t b) {
  return a + Wide{b, 0};
}

// p = 2^k - c. A fold maps x below 2^128 to a value below 2^k + 2^17 with
// the same residue: x = h 2^k + l is l + c h modulo p, applied twice.
struct Prime {
  unsigned k;
  std::uint64_t c;
  constexpr std::uint64_t Value() const { return (std::uint64_t{1} << k) - c; }
  constexpr std::uint64_t Mask() const { return (std::uint64_t{1} << k) - 1; }
  constexpr std::uint64_t Fold(Wide x) const {
    // h = x >> k is below 2^(128 - k) (at most 2^67), so c h (c below 2^6)
    // is a double word below 2^73, and so is y.
    const std::uint64_t hLo = (x.lo >> k) | (x.hi << (64 - k));
    const std::uint64_t hHi = x.hi >> k;
    const Wide y = Product(hLo, c) + Wide{x.lo & Mask(), hHi * c};
    // y >> k is below 2^12, c times it below 2^18.
    const std::uint64_t h2 = (y.lo >> k) | (y.hi << (64 - k));
    return (y.lo & Mask()) + h2 * c;
  }
  constexpr std::uint64_t Reduce(std::uint64_t x) const { return x % Value(); }
  constexpr std::uint64_t MulMod(std::uint64_t a, std::uint64_t b) const {
    return Reduce(Fold(Product(a, b)));
  }
};

// Both are prime, and so is each of them checked to give no base from 2 to
// 36 a power below 40,000 that is 1 (by a script outside the program).
constexpr Prime kFirst{61, 31};
constexpr Prime kSecond{62, 57};

// A fold's result stays below 2^63; four chunks below 2^64, each times a
// power below 2^62, and the last residue times one, sum to less than 2^128.
static_assert(kSecond.k <= 62 && kSecond.c < 64 && kFirst.k <= 62 && kFirst.c < 64);

// How a base's text is read, and the powers of its chunk modulo each prime.
struct Plan {
  unsigned chunk = 0;                    // symbols in a chunk: 8 a + 4 b
  std::uint64_t b1 = 0, b2 = 0, b4 = 0;  // base, base^2, base^4
  std::uint64_t b8 = 0;                  // base^8
  std::array<std::uint64_t, 5> first{};  // base^(chunk i) mod each prime, i = 0 to 4
  std::array<std::uint64_t, 5> second{};
};

// Whether base^n is at most 2^64, so that n symbols' largest value fits a word.
constexpr bool ChunkFits(unsigned base, unsigned n) {
  Wide power{1, 0};
  for (unsigned i = 0; i < n; ++i) {
    if (power.hi != 0) return false;  // 2^64 or more, with a factor still to come
    power = Product(power.lo, base);
  }
  return power.hi == 0 || (power.hi == 1 && power.lo == 0);
}

constexpr Plan MakePlan(unsigned base) {
  Plan plan;
  plan.b1 = base;
  plan.b2 = plan.b1 * base;
  plan.b4 = plan.b2 * plan.b2;
  plan.b8 = plan.b4 * plan.b4;
  // The longest chunk of whole fours whose largest value fits a word.
  unsigned chunk = 4;
  while (ChunkFits(base, chunk + 4)) chunk += 4;
  plan.chunk = chunk;
  std::uint64_t first = 1, second = 1;
  for (unsigned i = 0; i < chunk; ++i) {
    first = kFirst.MulMod(first, base);
    second = kSecond.MulMod(second, base);
  }
  plan.first[0] = plan.second[0] = 1;
  for (std::size_t i = 1; i < plan.first.size(); ++i) {
    plan.first[i] = kFirst.MulMod(plan.first[i - 1], first);
    plan.second[i] = kSecond.MulMod(plan.second[i - 1], second);
  }
  return plan;
}

constexpr std::array<Plan, 37> kPlans = [] {
  std::array<Plan, 37> plans{};
  for (unsigned base = 2; base <= 36; ++base) plans[base] = MakePlan(base);
  return plans;
}();

static_assert(kPlans[2].chunk == 64 && kPlans[10].chunk == 16 && kPlans[16].chunk == 16 &&
              kPlans[36].chunk == 12);

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

// Eight symbols, the first in the lowest byte whatever the byte order.
std::uint64_t LoadEight(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

std::uint64_t LoadFour(const char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
  return word;
}

// Each byte's value as a symbol, either case: the low four bits for a digit;
// for a letter (bit 6 set) the low five bits plus 9. Any other byte gives
// some value up to 40, which the answer's test then refuses; no byte carries
// into the next.
constexpr std::uint64_t ByteValues(std::uint64_t chars) {
  const std::uint64_t letters = ((chars >> 6) & kOnes) * 0xFF;
  return (chars & 0x0F * kOnes) + (((chars & 0x10 * kOnes) + 9 * kOnes) & letters);
}

// Whether any byte is not the upper-case symbol of its value, or its value
// is not below the base: re-encodes every value and compares.
constexpr std::uint64_t BadBytes(std::uint64_t chars, std::uint64_t values, unsigned base) {
  const std::uint64_t letters = ((values + (0x80 - 10) * kOnes) & kHighs) >> 7;
  const std::uint64_t symbols = values + '0' * kOnes + letters * ('A' - '0' - 10);
  return (symbols ^ chars) | ((values + (0x80 - base) * kOnes) & kHighs);
}

// The value of eight byte values, the lowest byte the first and most
// significant: pairs, then fours, then the eight.
constexpr std::uint64_t ValueOfEight(std::uint64_t v, const Plan& plan) {
  v = (v & 0x00FF00FF00FF00FFu) * plan.b1 + ((v >> 8) & 0x00FF00FF00FF00FFu);
  v = (v & 0x0000FFFF0000FFFFu) * plan.b2 + ((v >> 16) & 0x0000FFFF0000FFFFu);
  return (v & 0xFFFFFFFFu) * plan.b4 + (v >> 32);
}

constexpr std::uint64_t ValueOfFour(std::uint64_t v, const Plan& plan) {
  v = (v & 0x00FF00FFu) * plan.b1 + ((v >> 8) & 0x00FF00FFu);
  return (v & 0xFFFFu) * plan.b2 + (v >> 16);
}

// One chunk's exact value; `bad` gathers the answer's refused bytes when
// kStrict.
template <bool kStrict>
std::uint64_t ReadChunk(const char* p, const Plan& plan, std::uint64_t& bad) {
  std::uint64_t value = 0;
  unsigned i = 0;
  for (; i + 8 <= plan.chunk; i += 8) {
    const std::uint64_t chars = LoadEight(p + i);
    const std::uint64_t values = ByteValues(chars);
    if constexpr (kStrict) bad |= BadBytes(chars, values, static_cast<unsigned>(plan.b1));
    value = value * plan.b8 + ValueOfEight(values, plan);
  }
  if (i < plan.chunk) {
    const std::uint64_t chars = LoadFour(p + i);
    const std::uint64_t values = ByteValues(chars);
    if constexpr (kStrict) {
      bad |= BadBytes(chars, values, static_cast<unsigned>(plan.b1)) & 0xFFFFFFFFu;
    }
    value = value * plan.b4 + ValueOfFour(values, plan);
  }
  return value;
}

// Horner's rule over the chunks of symbols (no blanks), in both primes at
// once. False when kStrict and a byte is refused.
template <bool kStrict>
bool ReduceSymbols(std::string_view text, unsigned base, Residues& residues) {
  const Plan& plan = kPlans[base];
  const std::size_t chunk = plan.chunk;
  std::uint64_t bad = 0;
  // The first chunk is the short one: its symbols after leading '0's.
  const std::size_t head = text.size() % chunk;
  std::uint64_t first = 0, second = 0;
  if (head != 0) {
    char padded[64];
    std::memset(padded, '0', chunk - head);
    std::memcpy(padded + (chunk - head), text.data(), head);
    first = second = ReadChunk<kStrict>(padded, plan, bad);
  }
  const char* p = text.data() + head;
  const char* const end = text.data() + text.size();
  const auto& f = plan.first;
  const auto& s = plan.second;
  while (end - p >= static_cast<std::ptrdiff_t>(4 * chunk)) {
    const std::uint64_t c0 = ReadChunk<kStrict>(p, plan, bad);
    const std::uint64_t c1 = ReadChunk<kStrict>(p + chunk, plan, bad);
    const std::uint64_t c2 = ReadChunk<kStrict>(p + 2 * chunk, plan, bad);
    const std::uint64_t c3 = ReadChunk<kStrict>(p + 3 * chunk, plan, bad);
    first = kFirst.Fold(Product(first, f[4]) + Product(c0, f[3]) + Product(c1, f[2]) +
                        Product(c2, f[1]) + c3);
    second = kSecond.Fold(Product(second, s[4]) + Product(c0, s[3]) + Product(c1, s[2]) +
                          Product(c2, s[1]) + c3);
    p += 4 * chunk;
  }
  for (; p != end; p += chunk) {
    const std::uint64_t c = ReadChunk<kStrict>(p, plan, bad);
    first = kFirst.Fold(Product(first, f[1]) + c);
    second = kSecond.Fold(Product(second, s[1]) + c);
  }
  residues = {kFirst.Reduce(first), kSecond.Reduce(second)};
  return bad == 0;
}

std::string WithoutBlanks(std::string_view text) {
  std::string symbols;
  symbols.reserve(text.size());
  for (char c : text) {
    if (c != ' ') symbols += c;
  }
  return symbols;
}

}  // namespace

Residues ReduceNumber(std::string_view num, unsigned base) {
  Residues residues;
  if (num.find(' ') != std::string_view::npos) {
    ReduceSymbols<false>(WithoutBlanks(num), base, residues);
  } else {
    ReduceSymbols<false>(num, base, residues);
  }
  return residues;
}

bool ReduceAnswer(std::string_view answer, unsigned base, bool blanksAllowed, Residues& residues) {
  if (blanksAllowed && answer.find(' ') != std::string_view::npos) {
    const std::string symbols = WithoutBlanks(answer);
    return ReduceSymbols<true>(symbols, base, residues);
  }
  if (answer.empty() && !blanksAllowed) return false;
  return ReduceSymbols<true>(answer, base, residues);
}

void CheckAnswer(std::string_view num, unsigned base, std::string_view answer, unsigned toBase) {
  // A decimal number to decimal is passed on as typed, blanks and all.
  const bool copied = base == 10 && toBase == 10;
  Residues written;
  if (!ReduceAnswer(answer, toBase, copied, written) || !(written == ReduceNumber(num, base))) {
    throw FailedCheck{};
  }
}

}  // namespace tessarin
