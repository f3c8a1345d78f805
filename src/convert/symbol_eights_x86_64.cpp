// The check's sums by AVX2, for processors that have it; the C library is
// asked for the features once. Per 32 symbols: each byte's value (the
// number's, either case, by one case fold; the answer's, read as upper-case
// symbols, each tested by one unsigned compare with a digit's or a letter's
// limit); then pairs (vpmaddubsw) and fours (vpmaddwd) by multiply-add into
// eight 32-bit lanes, and each prime's products of them by their weights
// (vpmuludq) summed in four 64-bit lanes. A base up to 10 goes two vectors a
// step, their fours packed into one and made eights; binary digits four
// vectors a step, packed and combined to sixteens. The bytes of a base up to
// 10 and of the number are tested by one running maximum or OR.
#if __has_include(<sys/platform/x86.h>)
// The C library's header is written in C, whose _Bool is C++'s bool.
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#endif
#include <immintrin.h>

#include "convert/symbol_eights.h"

namespace tessarin {

namespace {

// One prime's products of the fours by their weights, even lanes and odd.
__attribute__((target("avx2"))) inline __m256i Products(__m256i even, __m256i odd,
                                                        const __m256i* w) {
  return _mm256_add_epi64(_mm256_mul_epu32(even, _mm256_loadu_si256(w)),
                          _mm256_mul_epu32(odd, _mm256_loadu_si256(w + 1)));
}

// The sum of a vector's four 64-bit lanes.
__attribute__((target("avx2"))) inline std::uint64_t Total(__m256i s) {
  const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(s), _mm256_extracti128_si256(s, 1));
  return static_cast<std::uint64_t>(
      _mm_cvtsi128_si64(_mm_add_epi64(half, _mm_unpackhi_epi64(half, half))));
}

static_assert(kCheckPrimeCount == 2, "one sum a prime below");

// Adds each of the two primes' products of a vector of fours to its sum.
__attribute__((target("avx2"))) inline void AddFours(__m256i even, __m256i odd, const __m256i* w,
                                                     __m256i& s0, __m256i& s1) {
  s0 = _mm256_add_epi64(s0, Products(even, odd, w));
  s1 = _mm256_add_epi64(s1, Products(even, odd, w + 2));
}

// Each prime's sum, its lanes added, into sums[0] and sums[1].
__attribute__((target("avx2"))) inline void StoreTotals(__m256i s0, __m256i s1,
                                                        std::uint64_t* sums) {
  sums[0] = Total(s0);
  sums[1] = Total(s1);
}

// The symbols of the first step's first vector: k '0's (1 to 31) and then
// the first 32 - k bytes at p, which has 32 readable. Built in registers: a
// copy through memory would be read back before the stores could pass it on.
__attribute__((target("avx2"))) inline __m256i ShiftedIn(const char* p, std::size_t k) {
  // Rows for vpshufb, one per k, read from place 32 - k: within a lane, byte
  // i takes byte i - k of the same lane, or of the lane below.
  alignas(16) static constexpr unsigned char kSame[64] = {
      0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
      0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
      0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0,    1,    2,    3,    4,    5,    6,
      7,    8,    9,    10,   11,   12,   13,   14,   15,   0x80, 0x80, 0x80, 0x80,
      0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  alignas(16) static constexpr unsigned char kBelow[48] = {
      0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
      0x80, 0x80, 0x80, 0x80, 0,    1,    2,    3,    4,    5,    6,    7,
      8,    9,    10,   11,   12,   13,   14,   15,   0x80, 0x80, 0x80, 0x80,
      0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  static constexpr char kFill[64] = {'0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
                                     '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
                                     '0', '0', '0', '0', '0', '0', '0', '0', '0', '0'};
  const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i below = _mm256_permute2x128_si256(x, x, 0x08);  // x's low lane, raised
  const __m256i same = _mm256_broadcastsi128_si256(
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSame + 32 - k)));
  const __m256i fromBelow = _mm256_broadcastsi128_si256(
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(kBelow + 32 - k)));
  const __m256i fill = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kFill + 32 - k));
  return _mm256_or_si256(
      _mm256_or_si256(_mm256_shuffle_epi8(x, same), _mm256_shuffle_epi8(below, fromBelow)), fill);
}

// 32 symbols at p + at, '0's for the places before p; at is never negative
// unless kPadded.
template <bool kPadded>
__attribute__((target("avx2"))) inline __m256i Symbols(const char* p, std::ptrdiff_t at) {
  if (!kPadded || at >= 0) return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at));
  if (at <= -32) return _mm256_set1_epi8('0');
  return ShiftedIn(p, static_cast<std::size_t>(-at));
}

}  // namespace

// The C library has read the processor's features before main; asking it
// saves the cpuid instructions that the compiler's own test runs at start,
// which a virtual machine makes slow.
bool HasFoursByVectors() {
#if __has_include(<sys/platform/x86.h>)
  return x86_cpu_active(x86_cpu_AVX2);
#else
  return __builtin_cpu_supports("avx2");
#endif
}

namespace {

// Each byte of the number's symbols, either case, as its value: bit 5 set,
// which makes a letter lower-case and leaves a digit as it is, then d = byte
// - '0', and for a letter (d above 9) d - 39. A blank's value is 0xF0, which
// the running maximum largest shows.
struct SymbolMasks {
  __m256i lower, zero, nine, letterStep;
};

__attribute__((target("avx2"))) inline SymbolMasks MakeSymbolMasks() {
  return {_mm256_set1_epi8(0x20), _mm256_set1_epi8('0'), _mm256_set1_epi8(9),
          _mm256_set1_epi8('a' - '0' - 10)};
}

__attribute__((target("avx2"))) inline __m256i SymbolValues(__m256i chars, const SymbolMasks& m,
                                                            __m256i& largest) {
  const __m256i d = _mm256_sub_epi8(_mm256_or_si256(chars, m.lower), m.zero);
  const __m256i letters = _mm256_cmpgt_epi8(d, m.nine);
  const __m256i values = _mm256_sub_epi8(d, _mm256_and_si256(letters, m.letterStep));
  largest = _mm256_max_epu8(largest, values);
  return values;
}

// The answer's bytes as upper-case symbols: d = byte - '0', a letter where d
// is above 9 as a signed byte, its value d - 7. A byte is good when its value
// less 10 for a letter is below base - 10, or for a digit its value is below
// 10, both without sign (all bytes wrapping): so '0' to '9' and 'A' up to the
// base's last letter, and no other byte (':' to '@' give letters' values
// below 10, so wrap; any byte below '0' or from 0xB0 is a digit of value
// 0x80 or more). Good or not, a value is a byte, so a four is below 2^8 (1 + 36 +
// 36^2 + 36^3) < 2^24.
struct StrictMasks {
  __m256i zero, nine, seven, ten, letterLimit;
};

__attribute__((target("avx2"))) inline StrictMasks MakeStrictMasks(unsigned base) {
  // letterLimit: the largest good value less 10 for a letter, less the
  // digits' 9. A base up to 10 has no letters: d - 7 less 0x83 puts every
  // letter's d (10 to 127) at 128 to 245, above the digits' 9.
  const bool hasLetters = base > 10;
  return {_mm256_set1_epi8('0'), _mm256_set1_epi8(9), _mm256_set1_epi8(7),
          _mm256_set1_epi8(static_cast<char>(hasLetters ? 10 : 0x83)),
          _mm256_set1_epi8(static_cast<char>(hasLetters ? base - 11 - 9 : 0))};
}

__attribute__((target("avx2"))) inline __m256i StrictValues(__m256i chars, const StrictMasks& m,
                                                            __m256i& bad) {
  const __m256i d = _mm256_sub_epi8(chars, m.zero);
  const __m256i letters = _mm256_cmpgt_epi8(d, m.nine);
  const __m256i values = _mm256_sub_epi8(d, _mm256_and_si256(letters, m.seven));
  const __m256i low = _mm256_sub_epi8(values, _mm256_and_si256(letters, m.ten));
  const __m256i largest = _mm256_add_epi8(m.nine, _mm256_and_si256(letters, m.letterLimit));
  // Nonzero bytes where low is above largest.
  bad = _mm256_or_si256(bad, _mm256_subs_epu8(low, largest));
  return values;
}

// The fours of 32 symbols' values in eight 32-bit lanes: for values up to
// 40 pairs below 2^11 and fours below 2^21; for any bytes pairs below 2^14
// and fours below 2^24.
__attribute__((target("avx2"))) inline __m256i Fours(__m256i values, unsigned base) {
  const auto b = static_cast<int>(base);
  return _mm256_madd_epi16(
      _mm256_maddubs_epi16(values, _mm256_set1_epi16(static_cast<short>((1 << 8) | b))),
      _mm256_set1_epi32((1 << 16) | (b * b)));
}

}  // namespace

namespace {

// SumFoursByVectors, the bytes' test only when kStrict.
template <bool kStrict, bool kPadded>
__attribute__((target("avx2"))) std::uint64_t SumFours(const char* p, std::size_t blocks,
                                                       std::size_t vectors, unsigned base,
                                                       std::size_t pad,
                                                       const std::uint64_t* weights,
                                                       std::uint64_t* sums) {
  const SymbolMasks masks = MakeSymbolMasks();
  const StrictMasks strictMasks = MakeStrictMasks(base);
  __m256i bad = _mm256_setzero_si256();
  auto at = -static_cast<std::ptrdiff_t>(pad);
  __m256i largest = _mm256_setzero_si256();
  for (std::size_t block = 0; block < blocks; ++block, sums += kCheckPrimeCount) {
    __m256i s0 = _mm256_setzero_si256(), s1 = s0;
    for (std::size_t i = 0; i < vectors; ++i, at += 32) {
      // A four times a weight below 2^31 is below 2^55, and sixteen vectors
      // add 32 of them to a lane.
      const __m256i chars = Symbols<kPadded>(p, at);
      const __m256i values =
          kStrict ? StrictValues(chars, strictMasks, bad) : SymbolValues(chars, masks, largest);
      const __m256i even = Fours(values, base);
      const __m256i odd = _mm256_srli_epi64(even, 32);
      const auto* w = reinterpret_cast<const __m256i*>(weights + kWeightsPerVector * i);
      AddFours(even, odd, w, s0, s1);
    }
    StoreTotals(s0, s1, sums);
  }
  if constexpr (!kStrict) {
    const __m256i limit = _mm256_set1_epi8(static_cast<char>(base - 1));
    return _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(largest, limit), limit)) == -1
               ? 0
               : 1;
  }
  return _mm256_testz_si256(bad, bad) ? 0 : 1;
}

}  // namespace

__attribute__((target("avx2"))) std::uint64_t SumFoursByVectors(const char* p, std::size_t blocks,
                                                                std::size_t vectors, unsigned base,
                                                                std::size_t pad, bool strict,
                                                                const std::uint64_t* weights,
                                                                std::uint64_t* sums) {
  if (pad != 0) {
    return strict ? SumFours<true, true>(p, blocks, vectors, base, pad, weights, sums)
                  : SumFours<false, true>(p, blocks, vectors, base, pad, weights, sums);
  }
  return strict ? SumFours<true, false>(p, blocks, vectors, base, pad, weights, sums)
                : SumFours<false, false>(p, blocks, vectors, base, pad, weights, sums);
}

namespace {

// The eights of 64 digits of a base up to 10 at p + at in eight 32-bit lanes,
// each below 10^8 < 2^27, each byte less '0' gathered in largest: fours
// (below 10^4) by vpmaddubsw and vpmaddwd, two vectors' packed into one, then
// eights by vpmaddwd. The pack keeps the 128-bit lanes, so lane 4 L + i holds
// the eight 4 (i / 2) + 2 L + i % 2.
template <bool kPadded>
__attribute__((target("avx2"))) inline __m256i DigitEights(const char* p, std::ptrdiff_t at,
                                                           unsigned base, __m256i& largest) {
  const __m256i first = _mm256_sub_epi8(Symbols<kPadded>(p, at), _mm256_set1_epi8('0'));
  const __m256i second = _mm256_sub_epi8(Symbols<kPadded>(p, at + 32), _mm256_set1_epi8('0'));
  largest = _mm256_max_epu8(largest, _mm256_max_epu8(first, second));
  const auto b4 = static_cast<int>(base * base * base * base);
  return _mm256_madd_epi16(_mm256_packus_epi32(Fours(first, base), Fours(second, base)),
                           _mm256_set1_epi32(0x00010000 | b4));
}

// Each 64-bit lane made less than 2^43 and kept the same modulo q: its high
// half times 2^32 modulo q (below 2^11 for each prime), plus its low half.
__attribute__((target("avx2"))) inline __m256i Folded(__m256i lanes, std::uint64_t q) {
  const auto wordHalf = static_cast<long long>((std::uint64_t{1} << 32) % q);
  return _mm256_add_epi64(
      _mm256_mul_epu32(_mm256_srli_epi64(lanes, 32), _mm256_set1_epi64x(wordHalf)),
      _mm256_and_si256(lanes, _mm256_set1_epi64x(0xFFFFFFFF)));
}

template <bool kPadded>
__attribute__((target("avx2"))) std::uint64_t SumEights(const char* p, std::size_t blocks,
                                                        std::size_t steps, unsigned base,
                                                        std::size_t pad,
                                                        const std::uint64_t* weights,
                                                        std::uint64_t* sums) {
  __m256i largest = _mm256_setzero_si256();
  auto at = -static_cast<std::ptrdiff_t>(pad);
  for (std::size_t block = 0; block < blocks; ++block, sums += kCheckPrimeCount) {
    // An eight times a weight below 2^31 is below 10^8 2^31, and 32 steps
    // add 64 of them to a lane, below 1.4 10^19 < 2^64: too much for the
    // four lanes' total, so each lane is folded first.
    __m256i s0 = _mm256_setzero_si256(), s1 = s0;
    for (std::size_t i = 0; i < steps; ++i, at += kEightStepSymbols) {
      const __m256i even = DigitEights<kPadded>(p, at, base, largest);
      const __m256i odd = _mm256_srli_epi64(even, 32);
      AddFours(even, odd, reinterpret_cast<const __m256i*>(weights + kEightWeightsPerStep * i), s0,
               s1);
    }
    StoreTotals(Folded(s0, kCheckPrimes[0]), Folded(s1, kCheckPrimes[1]), sums);
  }
  // Any byte that is not a digit below the base (a blank in the number, any
  // other in an answer) is larger than base - 1, without sign.
  const __m256i limit = _mm256_set1_epi8(static_cast<char>(base - 1));
  const __m256i good = _mm256_cmpeq_epi8(_mm256_max_epu8(largest, limit), limit);
  return static_cast<std::uint32_t>(~_mm256_movemask_epi8(good));
}

}  // namespace

__attribute__((target("avx2"))) std::uint64_t SumEightsByVectors(const char* p, std::size_t blocks,
                                                                 std::size_t steps, unsigned base,
                                                                 std::size_t pad,
                                                                 const std::uint64_t* weights,
                                                                 std::uint64_t* sums) {
  return pad != 0 ? SumEights<true>(p, blocks, steps, base, pad, weights, sums)
                  : SumEights<false>(p, blocks, steps, base, pad, weights, sums);
}

namespace {

// The sixteens of 128 binary digits at p + at in eight 32-bit lanes, each
// byte less '0' gathered in seen: pairs, fours and eights by vpmaddubsw,
// each step's two vectors packed into one, then sixteens by vpmaddwd. The
// packs keep the 128-bit lanes, so lane 4 L + t holds the sixteen 2 t + L.
template <bool kPadded>
__attribute__((target("avx2"))) inline __m256i BinarySixteens(const char* p, std::ptrdiff_t at,
                                                              __m256i& seen) {
  __m256i pairs[4];
  for (int t = 0; t < 4; ++t) {
    const __m256i bits = _mm256_sub_epi8(Symbols<kPadded>(p, at + 32 * t), _mm256_set1_epi8('0'));
    seen = _mm256_or_si256(seen, bits);
    pairs[t] = _mm256_maddubs_epi16(bits, _mm256_set1_epi16(0x0102));
  }
  const __m256i fours01 =
      _mm256_maddubs_epi16(_mm256_packus_epi16(pairs[0], pairs[1]), _mm256_set1_epi16(0x0104));
  const __m256i fours23 =
      _mm256_maddubs_epi16(_mm256_packus_epi16(pairs[2], pairs[3]), _mm256_set1_epi16(0x0104));
  const __m256i eights =
      _mm256_maddubs_epi16(_mm256_packus_epi16(fours01, fours23), _mm256_set1_epi16(0x0110));
  return _mm256_madd_epi16(eights, _mm256_set1_epi32(0x00010100));
}

template <bool kPadded>
__attribute__((target("avx2"))) std::uint64_t SumBinary(const char* p, std::size_t blocks,
                                                        std::size_t groups, std::size_t pad,
                                                        const std::uint64_t* weights,
                                                        std::uint64_t* sums) {
  __m256i seen = _mm256_setzero_si256();
  auto at = -static_cast<std::ptrdiff_t>(pad);
  for (std::size_t block = 0; block < blocks; ++block, sums += kCheckPrimeCount) {
    // Each of a block's 32 groups adds two products below 2^47 to a lane.
    __m256i s0 = _mm256_setzero_si256(), s1 = s0;
    for (std::size_t g = 0; g < groups; ++g, at += kBinaryGroupSymbols) {
      const __m256i even = BinarySixteens<kPadded>(p, at, seen);
      const __m256i odd = _mm256_srli_epi64(even, 32);
      AddFours(even, odd, reinterpret_cast<const __m256i*>(weights + kBinaryWeightsPerGroup * g),
               s0, s1);
    }
    StoreTotals(s0, s1, sums);
  }
  // A byte other than '0' or '1', a blank among them, leaves a bit other
  // than the lowest; the number's other bytes the reader has refused.
  return _mm256_testz_si256(seen, _mm256_set1_epi8(static_cast<char>(0xFE))) ? 0 : 1;
}

}  // namespace

__attribute__((target("avx2"))) std::uint64_t SumBinaryByVectors(const char* p, std::size_t blocks,
                                                                 std::size_t groups,
                                                                 std::size_t pad,
                                                                 const std::uint64_t* weights,
                                                                 std::uint64_t* sums) {
  return pad != 0 ? SumBinary<true>(p, blocks, groups, pad, weights, sums)
                  : SumBinary<false>(p, blocks, groups, pad, weights, sums);
}

}  // namespace tessarin
