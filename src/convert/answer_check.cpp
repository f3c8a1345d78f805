// The answer's check by residues. Nothing here uses the word engine: the
// arithmetic is products of values below 2^32 in 64-bit words.
//
// A text is read in blocks of 512 symbols, the first block padded in front
// with '0's, each block 128 fours of symbols. A four's value is below 36^4,
// under 2^21; each four has a weight modulo each prime, base^(4 i) for the
// i fours after it in its block, and a block's sum of fours times weights is
// below 128 2^52 = 2^59, exact in a word (an answer refused by vectors
// may hold any byte's value, below 2^8, so its fours are below 2^24 and its
// sums below 2^62, still exact). By vectors, a decimal or lower base's text
// goes in blocks of 2048 and eights (below 10^8), binary digits in blocks of
// 4096 and sixteens; symbol_eights.h gives their sums' bounds. The residues
// follow by Horner's rule over the blocks, a remainder per block and prime:
// a residue below 2^31 times a block's power of the base plus a block's
// reduced sum is below 2^63. The fours come from eight symbols in one word
// (each byte a symbol's value, then pairs and fours by multiply-add), or
// thirty-two at a time by the processor's vector instructions where it has
// them (symbol_eights.h), which take the products too.
#include "convert/answer_check.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <utility>

#include "base/stop.h"
#include "convert/symbol_eights.h"

namespace tessarin {
namespace {

[[noreturn]] void FailCheck(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
#if defined(__cpp_exceptions)
  if (InstalledStopHandler() == nullptr) throw FailedCheck{};
#endif
  RaiseStopAt(Stop{kCheckFailed, PlaceOf(file, line)});
}

constexpr std::size_t kFours = kBlockSymbols / 4;
constexpr std::size_t kVectorsPerBlock = kBlockSymbols / 32;

// Each prime below 2^31, so that the bounds above hold.
constexpr bool PrimesFit() {
  for (std::uint64_t q : kCheckPrimes) {
    if (q >= (std::uint64_t{1} << 31)) return false;
  }
  return true;
}
static_assert(PrimesFit());

// A sum of products in a word, each product a group's value below its bound
// times a weight below 2^31: a block's fours (below 36^4), a lane's share of
// a block's eights of a decimal or lower base (below 10^8; each lane is
// folded before they are added) and a block's binary sixteens.
constexpr bool SumFits(std::uint64_t groups, std::uint64_t bound) {
  return groups <= ~std::uint64_t{0} / (bound << 31);
}
static_assert(SumFits(kBlockSymbols / 4, 36 * 36 * 36 * 36) &&
              SumFits(kEightBlockSymbols / 8 / 4, 100000000) &&
              SumFits(kBinaryBlockSymbols / 16, 1 << 16));

// [i][k]: base^(i times a block's symbols) modulo the k-th prime.
using BlockPowers = std::array<std::array<std::uint64_t, kCheckPrimeCount>, 5>;

// How a base's text is summed: the weights of a block's fours in the
// layout of symbol_eights.h, and base^(512 i) modulo each prime.
struct Plan {
  std::uint64_t b1 = 0, b2 = 0;  // base, base^2
  std::array<std::uint64_t, kVectorsPerBlock * kWeightsPerVector> weights{};
  BlockPowers blockPowers{};
};

constexpr Plan MakePlan(unsigned base) {
  Plan plan;
  plan.b1 = base;
  plan.b2 = std::uint64_t{base} * base;
  for (std::size_t k = 0; k < kCheckPrimes.size(); ++k) {
    const std::uint64_t q = kCheckPrimes[k];
    const std::uint64_t b4 = plan.b2 * plan.b2 % q;
    // Fours from the last of the block back to its first.
    std::uint64_t weight = 1;
    for (std::size_t back = 0; back < kFours; ++back) {
      const std::size_t four = kFours - 1 - back;
      const std::size_t v = four / 8, e = four % 2, j = four % 8 / 2;
      plan.weights[kWeightsPerVector * v + 8 * k + 4 * e + j] = weight;
      weight = weight * b4 % q;
    }
    plan.blockPowers[0][k] = 1;
    for (std::size_t i = 1; i < plan.blockPowers.size(); ++i) {
      plan.blockPowers[i][k] = plan.blockPowers[i - 1][k] * weight % q;  // weight: base^512
    }
  }
  return plan;
}

constexpr std::array<Plan, 37> kPlans = [] {
  std::array<Plan, 37> plans{};
  for (unsigned base = 2; base <= 36; ++base) plans[base] = MakePlan(base);
  return plans;
}();

// For bases up to 10 by vectors, the weights of a block's eights, in the
// layout of SumEightsByVectors, and base^(2048 i) modulo each prime.
constexpr std::size_t kEightSteps = kEightBlockSymbols / kEightStepSymbols;

struct EightPlan {
  std::array<std::uint64_t, kEightSteps * kEightWeightsPerStep> weights{};
  BlockPowers blockPowers{};
};

constexpr std::array<EightPlan, 11> kEightPlans = [] {
  std::array<EightPlan, 11> plans{};
  for (std::uint64_t base = 2; base <= 10; ++base) {
    EightPlan& plan = plans[base];
    for (std::size_t k = 0; k < kCheckPrimes.size(); ++k) {
      const std::uint64_t q = kCheckPrimes[k];
      const std::uint64_t b8 = base * base * base * base * base * base * base * base % q;
      // Eights from the last of the block back to its first.
      std::array<std::uint64_t, kEightBlockSymbols / 8> weight{};
      std::uint64_t w = 1;
      for (std::size_t back = 0; back < weight.size(); ++back) {
        weight[weight.size() - 1 - back] = w;
        w = w * b8 % q;
      }
      for (std::size_t step = 0; step < kEightSteps; ++step) {
        for (std::size_t o = 0; o < 2; ++o) {
          for (std::size_t m = 0; m < 4; ++m) {
            const std::size_t eight = 8 * step + 4 * (m % 2) + 2 * (m / 2) + o;
            plan.weights[kEightWeightsPerStep * step + 8 * k + 4 * o + m] = weight[eight];
          }
        }
      }
      plan.blockPowers[0][k] = 1;
      for (std::size_t i = 1; i < plan.blockPowers.size(); ++i) {
        plan.blockPowers[i][k] = plan.blockPowers[i - 1][k] * w % q;  // w: base^2048
      }
    }
  }
  return plans;
}();

// Binary digits by vectors: the weights of a block's sixteens in the layout
// of SumBinaryByVectors, and 2^(4096 i) modulo each prime.
constexpr std::size_t kBinaryGroups = kBinaryBlockSymbols / kBinaryGroupSymbols;
constexpr std::size_t kBinarySixteens = kBinaryBlockSymbols / 16;

struct BinaryPlan {
  std::array<std::uint64_t, kBinaryGroups * kBinaryWeightsPerGroup> weights{};
  BlockPowers blockPowers{};
};

constexpr BinaryPlan kBinaryPlan = [] {
  BinaryPlan plan;
  for (std::size_t k = 0; k < kCheckPrimeCount; ++k) {
    const std::uint64_t q = kCheckPrimes[k];
    // Sixteens from the last of the block back to its first.
    std::array<std::uint64_t, kBinarySixteens> weight{};
    std::uint64_t w = 1;
    for (std::size_t back = 0; back < kBinarySixteens; ++back) {
      weight[kBinarySixteens - 1 - back] = w;
      w = (w << 16) % q;
    }
    for (std::size_t g = 0; g < kBinaryGroups; ++g) {
      for (std::size_t e = 0; e < 2; ++e) {
        for (std::size_t m = 0; m < 4; ++m) {
          const std::size_t sixteen = 8 * g + 4 * (m % 2) + 2 * e + m / 2;
          plan.weights[kBinaryWeightsPerGroup * g + 8 * k + 4 * e + m] = weight[sixteen];
        }
      }
    }
    plan.blockPowers[0][k] = 1;
    for (std::size_t i = 1; i < plan.blockPowers.size(); ++i) {
      plan.blockPowers[i][k] = plan.blockPowers[i - 1][k] * w % q;  // w: 2^4096
    }
  }
  return plan;
}();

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

// The two fours of eight byte values, the first four in the low half.
constexpr std::uint64_t FoursOfEight(std::uint64_t v, const Plan& plan) {
  v = (v & 0x00FF00FF00FF00FFu) * plan.b1 + ((v >> 8) & 0x00FF00FF00FF00FFu);
  return (v & 0x0000FFFF0000FFFFu) * plan.b2 + ((v >> 16) & 0x0000FFFF0000FFFFu);
}

// SumFoursByVectors in words: blocks runs of vectors of 32 symbols, weights
// from each vector's own; nonzero as it is.
// Whether any byte of chars is c.
constexpr std::uint64_t HasByte(std::uint64_t chars, char c) {
  const std::uint64_t x = chars ^ (static_cast<unsigned char>(c) * kOnes);
  return (x - kOnes) & ~x & kHighs;
}

template <bool kStrict>
std::uint64_t SumFoursByWords(const char* p, std::size_t blocks, std::size_t vectors,
                              const Plan& plan, const std::uint64_t* weights, std::uint64_t* sums) {
  std::uint64_t bad = 0;
  for (std::size_t block = 0; block < blocks;
       ++block, p += 32 * vectors, sums += kCheckPrimeCount) {
    std::uint64_t s[kCheckPrimeCount] = {};
    for (std::size_t i = 0; i < 4 * vectors; ++i) {  // eights
      const std::uint64_t chars = LoadEight(p + 8 * i);
      const std::uint64_t values = ByteValues(chars);
      if constexpr (kStrict) {
        bad |= BadBytes(chars, values, static_cast<unsigned>(plan.b1));
      } else {
        bad |= HasByte(chars, ' ');
      }
      const std::uint64_t both = FoursOfEight(values, plan);
      // The eight's fours are 2 j and 2 j + 1 of its vector's eight fours.
      const std::uint64_t* w = weights + kWeightsPerVector * (i / 4) + i % 4;
      for (std::size_t k = 0; k < kCheckPrimeCount; ++k) {
        s[k] += (both & 0xFFFFFFFFu) * w[8 * k] + (both >> 32) * w[8 * k + 4];
      }
    }
    for (std::size_t k = 0; k < kCheckPrimeCount; ++k) sums[k] = s[k];
  }
  return bad;
}

// Horner's rule over count blocks' sums after the residues r, each prime's
// chain beside the other's (a constant prime, so that each remainder is a
// product and shifts): four blocks a step, the four sums reduced and the
// first three times the blocks' powers beside the chain (below 3 2^62 +
// 2^31), so that one product and one remainder lie on the chain from step
// to step. A chain still at 0, as at a text's start, skips its product.
template <std::size_t k>
std::uint64_t HornerStep(const std::uint64_t* s, const BlockPowers& power, std::uint64_t r) {
  constexpr std::uint64_t q = kCheckPrimes[k];
  constexpr std::size_t p = kCheckPrimeCount;
  const std::uint64_t own = (s[k] % q) * power[3][k] + (s[p + k] % q) * power[2][k] +
                            (s[2 * p + k] % q) * power[1][k] + s[3 * p + k] % q;
  return r == 0 ? own % q : (r * power[4][k] + own % q) % q;
}

// The last count blocks, fewer than four, in one step likewise; a lone
// block after nothing is its own sum's remainder.
template <std::size_t k>
std::uint64_t HornerLast(const std::uint64_t* s, std::size_t count, const BlockPowers& power,
                         std::uint64_t r) {
  constexpr std::uint64_t q = kCheckPrimes[k];
  constexpr std::size_t p = kCheckPrimeCount;
  std::uint64_t own = s[p * (count - 1) + k] % q;
  if (count == 1 && r == 0) return own;
  for (std::size_t i = 0; i + 1 < count; ++i) own += (s[p * i + k] % q) * power[count - 1 - i][k];
  return r == 0 ? own % q : (r * power[count][k] + own % q) % q;
}

template <std::size_t... k>
void Horner(const std::uint64_t* sums, std::size_t count, const BlockPowers& power,
            std::array<std::uint64_t, kCheckPrimeCount>& r, std::index_sequence<k...>) {
  std::size_t b = 0;
  for (; b + 4 <= count; b += 4) {
    ((r[k] = HornerStep<k>(sums + kCheckPrimeCount * b, power, r[k])), ...);
  }
  if (b < count) {
    ((r[k] = HornerLast<k>(sums + kCheckPrimeCount * b, count - b, power, r[k])), ...);
  }
}

// Copies n bytes, fewer than a block, in fixed pieces: a compiler may copy a
// short run of unknown length by string instructions, whose start costs more
// than reading a short text.
void CopyShort(char* to, const char* from, std::size_t n) {
  if (n >= 32) {
    for (std::size_t i = 0; i + 32 <= n; i += 32) std::memcpy(to + i, from + i, 32);
    std::memcpy(to + n - 32, from + n - 32, 32);
  } else if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

// The residues of text's symbols. False when a byte is refused: when
// kStrict, any that is not an upper-case symbol of base; otherwise a blank.
template <bool kStrict>
bool ReduceSymbols(std::string_view text, unsigned base, SymbolReader reader, Residues& residues) {
  static const bool vectors = HasFoursByVectors();
  const bool byVectors = vectors && reader == SymbolReader::kFastest;
  const Plan& plan = kPlans[base];
  // By vectors, binary digits go in blocks of 4096 and steps of four
  // vectors, sixteen digits a lane; a base up to 10 in blocks of 2048 and
  // steps of two vectors, an eight a lane; any other text a vector a step, a
  // four a lane.
  const bool binary = byVectors && base == 2;
  const bool eights = byVectors && !binary && base <= 10;
  const std::size_t blockSymbols = binary   ? kBinaryBlockSymbols
                                   : eights ? kEightBlockSymbols
                                            : kBlockSymbols;
  const std::size_t step = binary ? kBinaryGroupSymbols : eights ? kEightStepSymbols : 32;
  const std::size_t perStep = binary   ? kBinaryWeightsPerGroup
                              : eights ? kEightWeightsPerStep
                                       : kWeightsPerVector;
  const std::uint64_t* const weights = binary   ? kBinaryPlan.weights.data()
                                       : eights ? kEightPlans[base].weights.data()
                                                : plan.weights.data();
  const BlockPowers& powers = binary   ? kBinaryPlan.blockPowers
                              : eights ? kEightPlans[base].blockPowers
                                       : plan.blockPowers;
  // blocks runs of steps from p, after pad '0's, their weights from the
  // first's.
  const auto sum = [&](const char* p, std::size_t blocks, std::size_t steps, std::size_t pad,
                       const std::uint64_t* from, std::uint64_t* sums) {
    // Binary digits and a base up to 10 test their bytes the same either way.
    if (binary) return SumBinaryByVectors(p, blocks, steps, pad, from, sums);
    if (eights) return SumEightsByVectors(p, blocks, steps, base, pad, from, sums);
    return SumFoursByVectors(p, blocks, steps, base, pad, kStrict, from, sums);
  };
  const std::size_t stepsPerBlock = blockSymbols / step;
  std::uint64_t bad = 0;
  std::array<std::uint64_t, kCheckPrimeCount>& r = residues.values;
  r = {};
  constexpr std::size_t kBatch = 16;  // blocks
  std::uint64_t sums[kCheckPrimeCount * kBatch];
  // The first block is the short one: its symbols after fewer '0's than a
  // step, in the block's last steps.
  const std::size_t head = text.size() % blockSymbols;
  if (head != 0) {
    const std::size_t count = (head + step - 1) / step;
    const std::size_t pad = step * count - head;
    const std::uint64_t* const from = weights + perStep * (stepsPerBlock - count);
    if (!byVectors) {
      char padded[kBlockSymbols];
      std::memset(padded, '0', 32);  // a step
      CopyShort(padded + pad, text.data(), head);
      bad |= SumFoursByWords<kStrict>(padded, 1, count, plan, from, sums);
    } else if (text.size() >= 32) {
      bad |= sum(text.data(), 1, count, pad, from, sums);
    } else {
      char tiny[32] = {};  // 32 readable bytes, the text's first
      CopyShort(tiny, text.data(), head);
      bad |= sum(tiny, 1, count, pad, from, sums);
    }
    Horner(sums, 1, powers, r, std::make_index_sequence<kCheckPrimeCount>());
  }
  const char* p = text.data() + head;
  for (std::size_t left = text.size() / blockSymbols; left != 0;) {
    const std::size_t count = std::min(left, kBatch);
    bad |= byVectors ? sum(p, count, stepsPerBlock, 0, weights, sums)
                     : SumFoursByWords<kStrict>(p, count, stepsPerBlock, plan, weights, sums);
    Horner(sums, count, powers, r, std::make_index_sequence<kCheckPrimeCount>());
    p += blockSymbols * count;
    left -= count;
  }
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

Residues ReduceNumber(std::string_view num, unsigned base, SymbolReader reader) {
  // Blanks are rare: a read that meets one is read again without them.
  Residues residues;
  if (!ReduceSymbols<false>(num, base, reader, residues)) {
    ReduceSymbols<false>(WithoutBlanks(num), base, reader, residues);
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
    FailCheck();
  }
}

}  // namespace tessarin
