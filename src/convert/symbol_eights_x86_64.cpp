// The check's sums by AVX2, for processors that have it; the features are
// asked for once. Per 32 symbols: each byte's value by masks (a digit's low
// four bits; a letter's low five plus 9), or for a base up to 10 by one
// subtraction; the answer's bytes, read as upper-case symbols, each tested by
// one unsigned compare with a digit's or a letter's limit; then pairs
// (vpmaddubsw) and fours (vpmaddwd) by multiply-add into eight 32-bit lanes,
// for a base up to 10 eights in four 64-bit lanes, and each prime's products
// of them by their weights (vpmuludq) summed in four 64-bit lanes. Binary
// digits go to sixteens a lane: fours, then two vectors' lanes packed into
// one and combined, twice.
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

// Adds each of the four primes' products of a vector of fours to its sum.
__attribute__((target("avx2"))) inline void AddFours(__m256i even, __m256i odd, const __m256i* w,
                                                     __m256i& s0, __m256i& s1, __m256i& s2,
                                                     __m256i& s3) {
  s0 = _mm256_add_epi64(s0, Products(even, odd, w));
  s1 = _mm256_add_epi64(s1, Products(even, odd, w + 2));
  s2 = _mm256_add_epi64(s2, Products(even, odd, w + 4));
  s3 = _mm256_add_epi64(s3, Products(even, odd, w + 6));
}

// Each prime's sum, its lanes added, into sums[0] to sums[3].
__attribute__((target("avx2"))) inline void StoreTotals(__m256i s0, __m256i s1, __m256i s2,
                                                        __m256i s3, std::uint64_t* sums) {
  sums[0] = Total(s0);
  sums[1] = Total(s1);
  sums[2] = Total(s2);
  sums[3] = Total(s3);
}

}  // namespace

bool HasFoursByVectors() {
  return __builtin_cpu_supports("avx2");
}

namespace {

// Each byte's value as a symbol of base by masks, either case: a digit's low
// four bits, a letter's (bit 6 set) low five plus 9; values up to 40.
struct SymbolMasks {
  __m256i low4, bit4, bit6, nine;
};

__attribute__((target("avx2"))) inline SymbolMasks MakeSymbolMasks() {
  return {_mm256_set1_epi8(0x0F), _mm256_set1_epi8(0x10), _mm256_set1_epi8(0x40),
          _mm256_set1_epi8(9)};
}

__attribute__((target("avx2"))) inline __m256i SymbolValues(const char* at, const SymbolMasks& m) {
  const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i letters = _mm256_cmpeq_epi8(_mm256_and_si256(chars, m.bit6), m.bit6);
  return _mm256_add_epi8(
      _mm256_and_si256(chars, m.low4),
      _mm256_and_si256(_mm256_add_epi8(_mm256_and_si256(chars, m.bit4), m.nine), letters));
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

__attribute__((target("avx2"))) inline __m256i StrictValues(const char* at, const StrictMasks& m,
                                                            __m256i& bad) {
  const __m256i d =
      _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), m.zero);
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
template <bool kStrict>
__attribute__((target("avx2"))) std::uint64_t SumFours(const char* p, std::size_t blocks,
                                                       std::size_t vectors, unsigned base,
                                                       const std::uint64_t* weights,
                                                       std::uint64_t* sums) {
  const SymbolMasks masks = MakeSymbolMasks();
  const StrictMasks strictMasks = MakeStrictMasks(base);
  __m256i bad = _mm256_setzero_si256();
  for (std::size_t block = 0; block < blocks; ++block, p += 32 * vectors, sums += 4) {
    __m256i s0 = _mm256_setzero_si256(), s1 = s0, s2 = s0, s3 = s0;
    for (std::size_t i = 0; i < vectors; ++i) {
      // A four times a weight below 2^31 is below 2^55, and sixteen vectors
      // add 32 of them to a lane.
      const __m256i values =
          kStrict ? StrictValues(p + 32 * i, strictMasks, bad) : SymbolValues(p + 32 * i, masks);
      const __m256i even = Fours(values, base);
      const __m256i odd = _mm256_srli_epi64(even, 32);
      const auto* w = reinterpret_cast<const __m256i*>(weights + kWeightsPerVector * i);
      AddFours(even, odd, w, s0, s1, s2, s3);
    }
    StoreTotals(s0, s1, s2, s3, sums);
  }
  return _mm256_testz_si256(bad, bad) ? 0 : 1;
}

}  // namespace

__attribute__((target("avx2"))) std::uint64_t SumFoursByVectors(const char* p, std::size_t blocks,
                                                                std::size_t vectors, unsigned base,
                                                                bool strict,
                                                                const std::uint64_t* weights,
                                                                std::uint64_t* sums) {
  return strict ? SumFours<true>(p, blocks, vectors, base, weights, sums)
                : SumFours<false>(p, blocks, vectors, base, weights, sums);
}

namespace {

// The values of 32 digits, each byte less '0'; good keeps only the bytes
// that are digits below the base (as bytes without sign, any other is
// larger) when strict.
__attribute__((target("avx2"))) inline __m256i DigitValues(const char* at, __m256i largest,
                                                           bool strict, __m256i& good) {
  const __m256i values = _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                                         _mm256_set1_epi8('0'));
  if (strict) {
    good = _mm256_and_si256(good, _mm256_cmpeq_epi8(_mm256_max_epu8(values, largest), largest));
  }
  return values;
}

// The eights of 32 digits of a base up to 10 in four 64-bit lanes, each
// below 10^8 < 2^27: the first four of each times base^4, plus the second.
__attribute__((target("avx2"))) inline __m256i Eights(const char* at, __m256i largest,
                                                      unsigned base, __m256i b4, bool strict,
                                                      __m256i& good) {
  const __m256i fours = Fours(DigitValues(at, largest, strict, good), base);
  return _mm256_add_epi64(_mm256_mul_epu32(fours, b4), _mm256_srli_epi64(fours, 32));
}

}  // namespace

__attribute__((target("avx2"))) std::uint64_t SumEightsByVectors(const char* p, std::size_t blocks,
                                                                 std::size_t vectors, unsigned base,
                                                                 bool strict,
                                                                 const std::uint64_t* weights,
                                                                 std::uint64_t* sums) {
  // The number has only digits here, the reader having refused any other
  // symbol of a base up to 10.
  const __m256i largest = _mm256_set1_epi8(static_cast<char>(base - 1));
  const __m256i b4 = _mm256_set1_epi64x(static_cast<long long>(base) * base * base * base);
  __m256i good = _mm256_set1_epi8(-1);
  for (std::size_t block = 0; block < blocks; ++block, p += 32 * vectors, sums += 4) {
    // An eight times a weight below 2^31 is below 10^8 2^31, and sixteen
    // vectors add sixteen of them to a lane: the four lanes' total is below
    // 64 10^8 2^31 < 1.4 10^19 < 2^64.
    __m256i s0 = _mm256_setzero_si256(), s1 = s0, s2 = s0, s3 = s0;
    for (std::size_t i = 0; i < vectors; ++i) {
      const __m256i e = Eights(p + 32 * i, largest, base, b4, strict, good);
      const auto* w = reinterpret_cast<const __m256i*>(weights + kEightWeightsPerVector * i);
      s0 = _mm256_add_epi64(s0, _mm256_mul_epu32(e, _mm256_loadu_si256(w)));
      s1 = _mm256_add_epi64(s1, _mm256_mul_epu32(e, _mm256_loadu_si256(w + 1)));
      s2 = _mm256_add_epi64(s2, _mm256_mul_epu32(e, _mm256_loadu_si256(w + 2)));
      s3 = _mm256_add_epi64(s3, _mm256_mul_epu32(e, _mm256_loadu_si256(w + 3)));
    }
    StoreTotals(s0, s1, s2, s3, sums);
  }
  return static_cast<std::uint32_t>(~_mm256_movemask_epi8(good));
}

namespace {

// Each 32-bit lane's four symbols of binary digits as their value: each
// byte less '0', which seen gathers, then put in its lane's place by
// vpmaddubsw and vpmaddwd. A byte other than '0' or '1' leaves a bit other
// than the lowest in seen.
__attribute__((target("avx2"))) inline __m256i BinaryFours(const char* at, __m256i& seen) {
  const __m256i bits = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                                        _mm256_set1_epi8('0'));
  seen = _mm256_or_si256(seen, bits);
  return _mm256_madd_epi16(_mm256_maddubs_epi16(bits, _mm256_set1_epi16(0x0102)),
                           _mm256_set1_epi32(0x00010004));
}

}  // namespace

__attribute__((target("avx2"))) std::uint64_t SumBinaryByVectors(const char* p, std::size_t blocks,
                                                                 std::size_t groups, bool strict,
                                                                 const std::uint64_t* weights,
                                                                 std::uint64_t* sums) {
  __m256i seen = _mm256_setzero_si256();
  const __m256i eights = _mm256_set1_epi32(0x00010010);
  const __m256i sixteens = _mm256_set1_epi32(0x00010100);
  for (std::size_t block = 0; block < blocks; ++block, p += 128 * groups, sums += 4) {
    __m256i s0 = _mm256_setzero_si256(), s1 = s0, s2 = s0, s3 = s0;
    for (std::size_t g = 0; g < groups; ++g) {
      const char* at = p + 128 * g;
      // Fours to eights to sixteens, two vectors' lanes packed into one at
      // each step: the lanes' order is the one that symbol_eights.h states.
      const __m256i ab = _mm256_madd_epi16(
          _mm256_packus_epi32(BinaryFours(at, seen), BinaryFours(at + 32, seen)), eights);
      const __m256i cd = _mm256_madd_epi16(
          _mm256_packus_epi32(BinaryFours(at + 64, seen), BinaryFours(at + 96, seen)), eights);
      const __m256i even = _mm256_madd_epi16(_mm256_packus_epi32(ab, cd), sixteens);
      const __m256i odd = _mm256_srli_epi64(even, 32);
      const auto* w = reinterpret_cast<const __m256i*>(weights + kWeightsPerVector * g);
      AddFours(even, odd, w, s0, s1, s2, s3);
    }
    StoreTotals(s0, s1, s2, s3, sums);
  }
  if (!strict) return 0;
  return _mm256_testz_si256(seen, _mm256_set1_epi8(static_cast<char>(0xFE))) ? 0 : 1;
}

}  // namespace tessarin
