// The answer's check by residues. Nothing here uses the word engine: the
// arithmetic is 64-bit words and one double-word product, written out below.
//
// A text is read in chunks of L symbols, L a multiple of 8 with base^L no
// more than 2^64, so that a chunk's exact value fits a word: 64 binary
// digits, 16 decimal or hexadecimal ones, 8 of base 36. Each eight symbols
// become their value inside one word (each byte a symbol's value, then
// pairs, fours and eights combined by multiply-add), or thirty-two at a time
// by the processor's vector instructions where it has them (symbol_eights.h),
// and the chunks' values follow from their eights. The residues follow by
// Horner's rule over the chunks: eight chunks a step, their products by the
// powers base^(L i) summed in a double word and folded once, which keeps one
// product, not eight, on the path from step to step. The primes are 2^k - c
// with c small, so a fold is a shift, a mask and a small product.
#include "convert/answer_check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "convert/symbol_eights.h"

namespace tessarin {
namespace {

// An unsigned double word. Only what the check needs: the product of two
// words, sums, and its two halves.
#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Wide;

constexpr Wide MakeWide(std::uint64_t lo, std::uint64_t hi) {
  return (static_cast<Wide>(hi) << 64) | lo;
}
constexpr std::uint64_t Low(Wide x) {
  return static_cast<std::uint64_t>(x);
}
constexpr std::uint64_t High(Wide x) {
  return static_cast<std::uint64_t>(x >> 64);
}
constexpr Wide Product(std::uint64_t a, std::uint64_t b) {
  return static_cast<Wide>(a) * b;
}
#else
// For targets without a double-word type.
struct Wide {
  std::uint64_t lo = 0;
  std::uint64_t hi = 0;
};

constexpr Wide MakeWide(std::uint64_t lo, std::uint64_t hi) {
  return {lo, hi};
}
constexpr std::uint64_t Low(Wide x) {
  return x.lo;
}
constexpr std::uint64_t High(Wide x) {
  return x.hi;
}

// Four products of half words.
constexpr Wide Product(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {(middle << 32) | (p00 & 0xFFFFFFFFu), p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32)};
}

constexpr Wide operator+(Wide a, Wide b) {
  const std::uint64_t lo = a.lo + b.lo;
  return {lo, a.hi + b.hi + (lo < a.lo ? 1u : 0u)};
}

constexpr Wide operator+(Wide a, std::uint64_t b) {
  return a + Wide{b, 0};
}
#endif

// p = 2^k - c. A fold maps x below 2^128 to a value below 2^k + 2^18 with
// the same residue: x = h 2^k + l is l + c h modulo p, applied twice.
struct Prime {
  unsigned k;
  std::uint64_t c;
  constexpr std::uint64_t Value() const { return (std::uint64_t{1} << k) - c; }
  constexpr std::uint64_t Mask() const { return (std::uint64_t{1} << k) - 1; }
  constexpr std::uint64_t Fold(Wide x) const {
    // h = x >> k is below 2^(128 - k) (at most 2^67), so c h (c below 2^6)
    // is a double word below 2^73, and so is y.
    const std::uint64_t hLo = (Low(x) >> k) | (High(x) << (64 - k));
    const std::uint64_t hHi = High(x) >> k;
    const Wide y = Product(hLo, c) + MakeWide(Low(x) & Mask(), hHi * c);
    // y >> k is below 2^12, c times it below 2^18.
    const std::uint64_t h2 = (Low(y) >> k) | (High(y) << (64 - k));
    return (Low(y) & Mask()) + h2 * c;
  }
  // x below 2 p, as a fold leaves it.
  constexpr std::uint64_t Reduce(std::uint64_t x) const { return x >= Value() ? x - Value() : x; }
  constexpr std::uint64_t MulMod(std::uint64_t a, std::uint64_t b) const {
    return Reduce(Fold(Product(a, b)));
  }
};

// Both are prime, and each of them was checked to give no base from 2 to
// 36 a power below 40,000 that is 1 (by a script outside the program).
constexpr Prime kFirst{61, 31};
constexpr Prime kSecond{61, 45};

// A fold's result stays below 2^61 + 2^18. A step of eight chunks sums seven
// chunks below 2^64 each times a power below 2^61, the last chunk, and the
// residue before times a power: less than 7 2^125 + 2^64 + 2^123, below
// 2^128.
static_assert(kSecond.k == 61 && kSecond.c < 64 && kFirst.k == 61 && kFirst.c < 64);
// So a fold leaves less than twice the prime, which one subtraction reduces.
static_assert((std::uint64_t{1} << 61) + (std::uint64_t{1} << 18) < 2 * kFirst.Value() &&
              (std::uint64_t{1} << 61) + (std::uint64_t{1} << 18) < 2 * kSecond.Value());

// How a base's text is read, and the powers of its chunk modulo each prime.
struct Plan {
  unsigned chunk = 0;                    // symbols in a chunk: 8 a + 4 b
  std::uint64_t b1 = 0, b2 = 0, b4 = 0;  // base, base^2, base^4
  std::uint64_t b8 = 0;                  // base^8
  std::uint64_t b16 = 0, b32 = 0;        // base^16 and base^32, where they fit
  std::array<std::uint64_t, 9> first{};  // base^(chunk i) mod each prime, i = 0 to 8
  std::array<std::uint64_t, 9> second{};
};

// Whether base^n is at most 2^64, so that n symbols' largest value fits a word.
constexpr bool ChunkFits(unsigned base, unsigned n) {
  Wide power = MakeWide(1, 0);
  for (unsigned i = 0; i < n; ++i) {
    if (High(power) != 0) return false;  // 2^64 or more, with a factor still to come
    power = Product(Low(power), base);
  }
  return High(power) == 0 || (High(power) == 1 && Low(power) == 0);
}

constexpr Plan MakePlan(unsigned base) {
  Plan plan;
  plan.b1 = base;
  plan.b2 = plan.b1 * base;
  plan.b4 = plan.b2 * plan.b2;
  plan.b8 = plan.b4 * plan.b4;
  if (ChunkFits(base, 16)) plan.b16 = plan.b8 * plan.b8;
  if (ChunkFits(base, 32)) plan.b32 = plan.b16 * plan.b16;
  // The longest chunk of whole eights whose largest value fits a word.
  unsigned chunk = 8;
  while (ChunkFits(base, chunk + 8)) chunk += 8;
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

static_assert(kPlans[2].chunk == 64 && kPlans[3].chunk == 40 && kPlans[10].chunk == 16 &&
              kPlans[16].chunk == 16 && kPlans[17].chunk == 8 && kPlans[36].chunk == 8);

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

// Eight symbols, the first in the lowest byte whatever the byte order.
std::uint64_t LoadEight(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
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

// The exact value of kCount eights' values, the first the most significant:
// halves combined by a power that fits (base^(8 m), m = 1, 2 or 4), so that
// the products of each level are independent of one another.
template <unsigned kCount>
std::uint64_t CombineEights(const std::uint64_t* eights, const Plan& plan) {
  if constexpr (kCount == 1) {
    return eights[0];
  } else {
    constexpr unsigned kLow = kCount > 4 ? 4 : kCount > 2 ? 2 : 1;
    const std::uint64_t power = kLow == 4 ? plan.b32 : kLow == 2 ? plan.b16 : plan.b8;
    return CombineEights<kCount - kLow>(eights, plan) * power +
           CombineEights<kLow>(eights + (kCount - kLow), plan);
  }
}

// One chunk's exact value, of kEights eights of symbols; `bad` gathers the
// answer's refused bytes when kStrict.
template <bool kStrict, unsigned kEights>
std::uint64_t ReadChunk(const char* p, const Plan& plan, std::uint64_t& bad) {
  std::uint64_t eights[kEights];
  for (unsigned i = 0; i < kEights; ++i) {
    const std::uint64_t chars = LoadEight(p + 8 * i);
    const std::uint64_t values = ByteValues(chars);
    if constexpr (kStrict) bad |= BadBytes(chars, values, static_cast<unsigned>(plan.b1));
    eights[i] = ValueOfEight(values, plan);
  }
  return CombineEights<kEights>(eights, plan);
}

// Horner's rule over the chunks of symbols (no blanks), in both primes at
// once, eight chunks a step. False when kStrict and a byte is refused.
template <bool kStrict, unsigned kEights, bool kVectors>
bool ReduceChunks(std::string_view text, const Plan& plan, Residues& residues) {
  constexpr std::size_t chunk = 8 * kEights;
  std::uint64_t bad = 0;
  // The first chunk is the short one: its symbols after leading '0's.
  const std::size_t head = text.size() % chunk;
  std::uint64_t first = 0, second = 0;
  if (head != 0) {
    char padded[chunk];
    std::memset(padded, '0', chunk - head);
    std::memcpy(padded + (chunk - head), text.data(), head);
    const std::uint64_t value = ReadChunk<kStrict, kEights>(padded, plan, bad);
    first = kFirst.Fold(MakeWide(value, 0));
    second = kSecond.Fold(MakeWide(value, 0));
  }
  const char* p = text.data() + head;
  const char* const end = text.data() + text.size();
  const auto& f = plan.first;
  const auto& s = plan.second;
  // One step of eight chunks, the step's own products first, in a tree of
  // sums: only the last sum waits for the residue before.
  const auto fold = [](const Prime& prime, std::uint64_t residue, const std::uint64_t(&c)[8],
                       const std::array<std::uint64_t, 9>& powers) {
    const Wide own =
        ((Product(c[0], powers[7]) + Product(c[1], powers[6])) +
         (Product(c[2], powers[5]) + Product(c[3], powers[4]))) +
        ((Product(c[4], powers[3]) + Product(c[5], powers[2])) + (Product(c[6], powers[1]) + c[7]));
    return prime.Fold(own + Product(residue, powers[8]));
  };
  const auto step = [&](const std::uint64_t(&c)[8]) {
    first = fold(kFirst, first, c, f);
    second = fold(kSecond, second, c, s);
  };
  constexpr auto kStep = static_cast<std::ptrdiff_t>(8 * chunk);
  if constexpr (kVectors) {
    // Up to 64 vectors of symbols a call, 256 eights.
    constexpr std::size_t kStepsPerCall = 32 / kEights;
    std::uint64_t eights[8 * kEights * kStepsPerCall];
    while (end - p >= kStep) {
      const std::size_t steps =
          std::min(static_cast<std::size_t>((end - p) / kStep), kStepsPerCall);
      if constexpr (kEights == 8) {
        // Binary: the chunks straight from the bits.
        bad |= ReadBinaryByVectors(p, 8 * steps, kStrict, eights);
      } else {
        bad |= ReadEightsByVectors(p, 2 * steps * kEights, static_cast<unsigned>(plan.b1), kStrict,
                                   eights);
      }
      for (std::size_t k = 0; k < steps; ++k) {
        std::uint64_t c[8];
        for (unsigned j = 0; j < 8; ++j) {
          if constexpr (kEights == 8) {
            c[j] = eights[8 * k + j];
          } else {
            c[j] = CombineEights<kEights>(eights + kEights * (8 * k + j), plan);
          }
        }
        step(c);
      }
      p += static_cast<std::ptrdiff_t>(steps) * kStep;
    }
  } else {
    for (; end - p >= kStep; p += kStep) {
      std::uint64_t c[8];
      for (unsigned j = 0; j < 8; ++j) c[j] = ReadChunk<kStrict, kEights>(p + j * chunk, plan, bad);
      step(c);
    }
  }
  // The last chunks, fewer than eight, two at a time and then one.
  for (; end - p >= static_cast<std::ptrdiff_t>(2 * chunk); p += 2 * chunk) {
    const std::uint64_t c0 = ReadChunk<kStrict, kEights>(p, plan, bad);
    const std::uint64_t c1 = ReadChunk<kStrict, kEights>(p + chunk, plan, bad);
    first = kFirst.Fold((Product(c0, f[1]) + c1) + Product(first, f[2]));
    second = kSecond.Fold((Product(c0, s[1]) + c1) + Product(second, s[2]));
  }
  for (; p != end; p += chunk) {
    const std::uint64_t c = ReadChunk<kStrict, kEights>(p, plan, bad);
    first = kFirst.Fold(Product(first, f[1]) + c);
    second = kSecond.Fold(Product(second, s[1]) + c);
  }
  residues = {kFirst.Reduce(first), kSecond.Reduce(second)};
  return bad == 0;
}

template <bool kStrict, unsigned kEights>
bool ReduceInShape(std::string_view text, const Plan& plan, SymbolReader reader,
                   Residues& residues) {
  static const bool vectors = HasEightsByVectors();
  return vectors && reader == SymbolReader::kFastest
             ? ReduceChunks<kStrict, kEights, true>(text, plan, residues)
             : ReduceChunks<kStrict, kEights, false>(text, plan, residues);
}

// ReduceChunks in the shape of base's chunk, each shape with its own loops.
template <bool kStrict>
bool ReduceSymbols(std::string_view text, unsigned base, SymbolReader reader, Residues& residues) {
  const Plan& plan = kPlans[base];
  switch (plan.chunk) {
    case 64:  // base 2 alone
      return ReduceInShape<kStrict, 8>(text, plan, reader, residues);
    case 40:
      return ReduceInShape<kStrict, 5>(text, plan, reader, residues);
    case 32:
      return ReduceInShape<kStrict, 4>(text, plan, reader, residues);
    case 24:
      return ReduceInShape<kStrict, 3>(text, plan, reader, residues);
    case 16:
      return ReduceInShape<kStrict, 2>(text, plan, reader, residues);
    default:
      return ReduceInShape<kStrict, 1>(text, plan, reader, residues);
  }
}

// Every base's chunk has one of the shapes above.
constexpr bool ShapesCovered() {
  for (unsigned base = 2; base <= 36; ++base) {
    const unsigned chunk = kPlans[base].chunk;
    if (chunk != 64 && chunk != 40 && chunk != 32 && chunk != 24 && chunk != 16 && chunk != 8) {
      return false;
    }
  }
  return true;
}
static_assert(ShapesCovered());

std::string WithoutBlanks(std::string_view text) {
  std::string symbols;
  symbols.reserve(text.size());
  for (char c : text) {
    if (c != ' ') symbols += c;
  }
  return symbols;
}

}  // namespace

Residues ReduceNumber(std::string_view num, unsigned base, SymbolReader reader) {
  Residues residues;
  if (num.find(' ') != std::string_view::npos) {
    ReduceSymbols<false>(WithoutBlanks(num), base, reader, residues);
  } else {
    ReduceSymbols<false>(num, base, reader, residues);
  }
  return residues;
}

bool ReduceAnswer(std::string_view answer, unsigned base, bool blanksAllowed, Residues& residues,
                  SymbolReader reader) {
  if (blanksAllowed && answer.find(' ') != std::string_view::npos) {
    return ReduceSymbols<true>(WithoutBlanks(answer), base, reader, residues);
  }
  if (answer.empty() && !blanksAllowed) return false;
  return ReduceSymbols<true>(answer, base, reader, residues);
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
