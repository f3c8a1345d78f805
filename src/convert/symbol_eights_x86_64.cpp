// ReadEightsByVectors in AVX2, for processors that have it; the features are
// asked for once. Per 32 symbols: each byte's value by masks (a digit's low
// four bits; a letter's low five plus 9), the answer's bytes compared with
// the upper-case symbols of their values, then pairs (vpmaddubsw), fours
// (vpmaddwd) and eights (vpmuludq) by multiply-add into four words. Binary
// digits go straight to bits: the bytes' order reversed, a compare with '1',
// and vpmovmskb.
#include <immintrin.h>

#include "convert/symbol_eights.h"

namespace tessarin {

bool HasEightsByVectors() {
  return __builtin_cpu_supports("avx2");
}

__attribute__((target("avx2"))) std::uint64_t ReadEightsByVectors(const char* p,
                                                                  std::size_t vectors,
                                                                  unsigned base, bool strict,
                                                                  std::uint64_t* eights) {
  const auto b = static_cast<int>(base);
  const __m256i low4 = _mm256_set1_epi8(0x0F);
  const __m256i bit4 = _mm256_set1_epi8(0x10);
  const __m256i bit6 = _mm256_set1_epi8(0x40);
  const __m256i nine = _mm256_set1_epi8(9);
  const __m256i digitZero = _mm256_set1_epi8('0');
  const __m256i letterStep = _mm256_set1_epi8('A' - '0' - 10);
  const __m256i limit = _mm256_set1_epi8(static_cast<char>(b));
  const __m256i pairs = _mm256_set1_epi16(static_cast<short>((1 << 8) | b));
  const __m256i fours = _mm256_set1_epi32((1 << 16) | (b * b));
  const __m256i eightsFactor = _mm256_set1_epi64x(static_cast<long long>(b) * b * b * b);
  __m256i good = _mm256_set1_epi8(-1);
  for (std::size_t i = 0; i < vectors; ++i) {
    const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
    const __m256i letters = _mm256_cmpeq_epi8(_mm256_and_si256(chars, bit6), bit6);
    const __m256i values = _mm256_add_epi8(
        _mm256_and_si256(chars, low4),
        _mm256_and_si256(_mm256_add_epi8(_mm256_and_si256(chars, bit4), nine), letters));
    if (strict) {
      // Values are at most 40, so the signed compares hold.
      const __m256i above9 = _mm256_cmpgt_epi8(values, nine);
      const __m256i symbols =
          _mm256_add_epi8(_mm256_add_epi8(values, digitZero), _mm256_and_si256(above9, letterStep));
      good = _mm256_and_si256(good, _mm256_and_si256(_mm256_cmpeq_epi8(symbols, chars),
                                                     _mm256_cmpgt_epi8(limit, values)));
    }
    // Each step's sums stay below 2^11, 2^21 and 2^42.
    const __m256i twos = _mm256_maddubs_epi16(values, pairs);
    const __m256i quads = _mm256_madd_epi16(twos, fours);
    const __m256i octets =
        _mm256_add_epi64(_mm256_mul_epu32(quads, eightsFactor), _mm256_srli_epi64(quads, 32));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(eights + 4 * i), octets);
  }
  return static_cast<std::uint32_t>(~_mm256_movemask_epi8(good));
}

namespace {

// The 32 binary digits at `at` as bits, the first the most significant;
// good keeps only the bytes that are '0' or '1' when strict.
__attribute__((target("avx2"))) inline std::uint32_t BinaryBits(const char* at, bool strict,
                                                                __m256i& good) {
  const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i ones = _mm256_cmpeq_epi8(chars, _mm256_set1_epi8('1'));
  if (strict) {
    good = _mm256_and_si256(good,
                            _mm256_or_si256(ones, _mm256_cmpeq_epi8(chars, _mm256_set1_epi8('0'))));
  }
  // Each lane's bytes reversed, then the lanes swapped.
  const __m256i reverse = _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15,
                                           14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const __m256i reversed = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(ones, reverse), 0x4E);
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(reversed));
}

}  // namespace

__attribute__((target("avx2"))) std::uint64_t ReadBinaryByVectors(const char* p, std::size_t count,
                                                                  bool strict,
                                                                  std::uint64_t* chunks) {
  __m256i good = _mm256_set1_epi8(-1);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t high = BinaryBits(p + 64 * i, strict, good);
    chunks[i] = high << 32 | BinaryBits(p + 64 * i + 32, strict, good);
  }
  return static_cast<std::uint32_t>(~_mm256_movemask_epi8(good));
}

}  // namespace tessarin
