// Divide-and-conquer division below the Barrett cutoff, so that no division
// is quadratic in the divisor's length: the quotient is cut in halves, and
// each half is divided by the divisor's top words alone (recursively), then
// corrected by one product of that half and the divisor's low words. The
// shape is the recursive division of Burnikel and Ziegler ("Fast recursive
// division", 1998), as Brent and Zimmermann give it for any split.
#include <algorithm>

#include "arith/divide_internal.h"
#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {
namespace {

// The window w (n + qn words, w < b 2^(64 qn)) divided by the n-word divisor
// b = b1 2^(64 k) + b0, qn <= n - k: q (qn words) gets the quotient, the low
// n words of w the remainder. The estimate q' comes from the top of w and b1
// alone; it is never below the quotient, and since b0 < 2^(64 k), q' b0 <
// 2^(64 (qn + k)) <= 2 b, it is at most two above.
void DivideHalf(Word* w, std::size_t qn, Word* q, const LongDivisor& d, std::size_t k,
                Word* scratch, const MultiplyCutoffs& cutoffs) {
  const std::size_t n = d.n;
  const LongDivisor top = d.Top(k);
  Word high = 0;  // the word above the window, as a signed correction: 0 or -1
  if (CompareWords(w + k + qn, top.words, n - k) < 0) {
    // (w / 2^(64 k)) < b1 2^(64 qn): q' and its remainder, then less q' b0.
    DivideRecursively(w + k, qn, q, top, scratch, cutoffs);
    if (k > 0) {
      MultiplyWords(scratch, q, qn, d.words, k, scratch + n, cutoffs);  // qn >= k
      high -= SubtractLonger(w, w, n + qn, scratch, qn + k);
    }
  } else {
    // The top of w is b1 itself: q' is 2^(64 qn) - 1, the largest the window
    // allows, and w - q' b = w - b 2^(64 qn) + b.
    std::fill(q, q + qn, ~Word{0});
    high -= SubtractWords(w + qn, w + qn, d.words, n);
    high += AddLonger(w, w, n + qn, d.words, n);
  }
  for (int step = 1; high != 0; ++step) {
    CheckStep(step, 2);
    high += AddLonger(w, w, n + qn, d.words, n);
    SubtractBorrow(q, qn, 1);
  }
}

bool DividesByWords(std::size_t m, std::size_t n, const MultiplyCutoffs& cutoffs) {
  return m < std::max<std::size_t>(cutoffs.recursiveDivision, 2) || n - m / 2 < 2;
}

// The products' scratch that DivideRecursively of m quotient words by n
// divisor words takes on its deepest path, by the same recursion: the
// halves' products and the divisions below them. cutoffs are Usable.
std::size_t ProductsScratch(std::size_t m, std::size_t n, const MultiplyCutoffs& cutoffs) {
  if (DividesByWords(m, n, cutoffs)) return 0;
  const std::size_t k = m / 2;
  std::size_t most = 0;
  for (const std::size_t qn : {m - k, k}) {
    most = std::max({most, ProductScratch(qn, k, cutoffs), ProductsScratch(qn, n - k, cutoffs)});
  }
  return most;
}

}  // namespace

std::size_t RecursiveScratch(std::size_t m, std::size_t n, const MultiplyCutoffs& cutoffs) {
  return n + ProductsScratch(m, n, Usable(cutoffs));
}

void DivideRecursively(Word* u, std::size_t m, Word* q, const LongDivisor& d, Word* scratch,
                       const MultiplyCutoffs& cutoffs) {
  if (DividesByWords(m, d.n, cutoffs)) {
    LongDivide(u, m, q, d);
    return;
  }
  const std::size_t k = m / 2;
  DivideHalf(u + k, m - k, q + k, d, k, scratch, cutoffs);  // the high half
  DivideHalf(u, k, q, d, k, scratch, cutoffs);              // the low half
}

void DivideBelowBarrett(Word* u, std::size_t size, Word* q, const BigDivisor& d,
                        std::vector<Word>& scratch) {
  const std::size_t n = d.normalized.size();
  const LongDivisor divisor{d.normalized.data(), d.complement.data(), n, d.top.reciprocal};
  // u < d 2^(64 m) for the m = size - n + 1 quotient words, as d >= 2^(64 n - 1).
  std::size_t m = size - n + 1;
  // Blocks of n words and one shorter: the larger need of the two serves all.
  const std::size_t words = std::max(RecursiveScratch(std::min(m, n), n, d.cutoffs),
                                     RecursiveScratch(m % n, n, d.cutoffs));
  if (scratch.size() < words) scratch.resize(words);
  while (m > 0) {
    const std::size_t block = std::min(m, n);
    m -= block;
    DivideRecursively(u + m, block, q + m, divisor, scratch.data(), d.cutoffs);
  }
}

}  // namespace tessarin::detail
