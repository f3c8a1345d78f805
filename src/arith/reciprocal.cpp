// The approximate reciprocal of Brent and Zimmermann ("Modern Computer
// Arithmetic", algorithm ApproximateReciprocal): Newton's iteration on the
// top half, two products per doubling of the length.
#include <algorithm>
#include <vector>

#include "arith/divide_internal.h"
#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {
namespace {

// The base case by bitwise long division: x = floor((2^(128 n) - 1) / a), a
// of n <= 2 words with its top bit set, which is within 1 below 2^(128 n) / a.
void ReciprocalBitwise(Word* x, const Word* a, std::size_t n) {
  const DoubleWord divisor = n == 1 ? DoubleWord{a[0]} : (DoubleWord{a[1]} << kWordBits) | a[0];
  const int bits = 2 * kWordBits * static_cast<int>(n);
  DoubleWord remainder = 0;
  std::fill(x, x + n + 1, Word{0});
  for (int i = bits - 1; i >= 0; --i) {
    const bool overflow = (remainder >> (2 * kWordBits - 1)) != 0;
    remainder = (remainder << 1) | 1;
    if (overflow || remainder >= divisor) {
      remainder -= divisor;
      x[i / kWordBits] |= Word{1} << (i % kWordBits);
    }
  }
}

}  // namespace

// The words Reciprocal of n words takes below its result: each level's xh, t
// and u, and the larger of the level below and the products' scratch.
std::size_t ReciprocalScratch(std::size_t n, const EngineCutoffs& cutoffs) {
  if (n <= 2) return 0;
  const std::size_t high = n - (n - 1) / 2;
  const EngineCutoffs usable = Usable(cutoffs);
  // xh has high or high + 1 words, being within 2 below 2^(128 high) / ah.
  const std::size_t products =
      std::max({ProductScratch(n, high, usable), ProductScratch(n, high + 1, usable),
                ProductScratch(high + 1, high + 1, usable)});
  return (high + 1) + (n + high + 1) + (2 * high + 2) +
         std::max(ReciprocalScratch(high, cutoffs), products);
}

// From the reciprocal xh of the top h words, one Newton step gives
// a * x < 2^(128 n) <= a * (x + 2).
void Reciprocal(Word* x, const Word* a, std::size_t n, Word* scratch,
                const EngineCutoffs& cutoffs) {
  if (n <= 2) {
    ReciprocalBitwise(x, a, n);
    return;
  }
  const std::size_t low = (n - 1) / 2, high = n - low;
  Word* xh = scratch;          // high + 1
  Word* t = xh + high + 1;     // n + high + 1
  Word* u = t + n + high + 1;  // 2 high + 2
  Word* below = u + 2 * high + 2;
  Reciprocal(xh, a + low, high, below, cutoffs);
  // t = a * xh, brought below 2^(64 (n + high)). With B = 2^64 and a = ah
  // B^low + al, t = ah xh B^low + al xh < B^(n + high) + al xh, so the excess
  // over B^(n + high) is below al xh < a xh / ah, and xh / ah < B^(2 high) /
  // ah^2 <= 4 as ah >= B^high / 2: at most four subtractions of a.
  const std::size_t xn = TrimmedSize(xh, high + 1);
  std::fill(t + n + xn, t + n + high + 1, Word{0});
  MultiplyWords(t, a, n, xh, xn, below, cutoffs);
  for (int step = 1; t[n + high] != 0; ++step) {
    CheckStep(step, 4);
    SubtractBorrow(xh, high + 1, 1);
    SubtractLonger(t, t, n + high + 1, a, n);
  }
  // t = 2^(64 (n + high)) - t, which is below 2a; keep its words from low up.
  for (std::size_t i = 0; i < n + high; ++i) t[i] = ~t[i];
  AddCarry(t, n + high, 1);
  const Word* tm = t + low;  // high + 1 words suffice
  MultiplyWords(u, xh, high + 1, tm, high + 1, below, cutoffs);
  std::fill(x, x + n + 1, Word{0});
  std::copy(xh, xh + high + 1, x + low);
  AddLonger(x, x, n + 1, u + 2 * high - low, low + 2);
}

void Reciprocal(Word* x, const Word* a, std::size_t n, const EngineCutoffs& cutoffs) {
  std::vector<Word> scratch(ReciprocalScratch(n, cutoffs));
  Reciprocal(x, a, n, scratch.data(), cutoffs);
}

}  // namespace tessarin::detail
