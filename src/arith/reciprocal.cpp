// The approximate reciprocal of Brent and Zimmermann ("Modern Computer
// Arithmetic", algorithm ApproximateReciprocal): Newton's iteration on the
// top half, two products per doubling of the length.
#include <algorithm>
#include <vector>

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

// From the reciprocal xh of the top h words, one Newton step gives
// a * x < 2^(128 n) <= a * (x + 2).
void Reciprocal(Word* x, const Word* a, std::size_t n, const MultiplyCutoffs& cutoffs) {
  if (n <= 2) {
    ReciprocalBitwise(x, a, n);
    return;
  }
  const std::size_t low = (n - 1) / 2, high = n - low;
  std::vector<Word> xh(high + 1);
  Reciprocal(xh.data(), a + low, high, cutoffs);
  // t = a * xh, brought below 2^(64 (n + high)). With B = 2^64 and a = ah
  // B^low + al, t = ah xh B^low + al xh < B^(n + high) + al xh, so the excess
  // over B^(n + high) is below al xh < a xh / ah, and xh / ah < B^(2 high) /
  // ah^2 <= 4 as ah >= B^high / 2: at most four subtractions of a.
  std::vector<Word> t(n + high + 1);
  MultiplyWords(t.data(), a, n, xh.data(), TrimmedSize(xh.data(), high + 1), cutoffs);
  for (int step = 1; t[n + high] != 0; ++step) {
    CheckStep(step, 4);
    SubtractBorrow(xh.data(), high + 1, 1);
    SubtractLonger(t.data(), t.data(), n + high + 1, a, n);
  }
  // t = 2^(64 (n + high)) - t, which is below 2a; keep its words from low up.
  for (std::size_t i = 0; i < n + high; ++i) t[i] = ~t[i];
  AddCarry(t.data(), n + high, 1);
  const Word* tm = t.data() + low;  // high + 1 words suffice
  std::vector<Word> u(2 * high + 2);
  MultiplyWords(u.data(), xh.data(), high + 1, tm, high + 1, cutoffs);
  std::fill(x, x + n + 1, Word{0});
  std::copy(xh.begin(), xh.end(), x + static_cast<std::ptrdiff_t>(low));
  AddLonger(x, x, n + 1, u.data() + 2 * high - low, low + 2);
}

}  // namespace tessarin::detail
