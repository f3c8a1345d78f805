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
// b = b1 2^(64 k) + b0, with top the long divisor b1 of n - k >= qn words:
// q (qn words) gets the quotient, the low n words of w the remainder. The
// estimate q' comes from the top of w and b1 alone; it is never below the
// quotient, and since b0 < 2^(64 k), q' b0 < 2^(64 (qn + k)) <= 2 b, it is at
// most two above. scratch holds n words for the product q' b0 and its own
// scratch after them.
void DivideHalf(Word* w, std::size_t qn, Word* q, const Word* b, std::size_t n,
                const LongDivisor& top, Word* scratch, const EngineCutoffs& cutoffs) {
  const std::size_t k = n - top.n;
  Word high = 0;  // the word above the window, as a signed correction: 0 or -1
  if (CompareWords(w + k + qn, top.words, top.n) < 0) {
    // (w / 2^(64 k)) < b1 2^(64 qn): q' and its remainder, then less q' b0.
    DivideRecursively(w + k, qn, q, top, scratch, cutoffs);
    if (k > 0) {
      if (qn >= k) {
        MultiplyWords(scratch, q, qn, b, k, scratch + n, cutoffs);
      } else {
        MultiplyWords(scratch, b, k, q, qn, scratch + n, cutoffs);
      }
      high -= SubtractLonger(w, w, n + qn, scratch, qn + k);
    }
  } else {
    // The top of w is b1 itself: q' is 2^(64 qn) - 1, the largest the window
    // allows, and w - q' b = w - b 2^(64 qn) + b.
    std::fill(q, q + qn, ~Word{0});
    high -= SubtractWords(w + qn, w + qn, b, n);
    high += AddLonger(w, w, n + qn, b, n);
  }
  for (int step = 1; high != 0; ++step) {
    CheckStep(step, 2);
    high += AddLonger(w, w, n + qn, b, n);
    SubtractBorrow(q, qn, 1);
  }
}

bool DividesByWords(std::size_t m, std::size_t n, const EngineCutoffs& cutoffs) {
  return m < std::max<std::size_t>(cutoffs.recursiveDivision, 2) || n - m / 2 < 2;
}

// The products' scratch that DivideRecursively of m quotient words by n
// divisor words takes on its deepest path, by the same recursion: the
// halves' products and the divisions below them. cutoffs are Usable.
std::size_t ProductsScratch(std::size_t m, std::size_t n, const EngineCutoffs& cutoffs) {
  if (DividesByWords(m, n, cutoffs)) return 0;
  const std::size_t k = m / 2;
  std::size_t most = 0;
  for (const std::size_t qn : {m - k, k}) {
    most = std::max({most, ProductScratch(qn, k, cutoffs), ProductsScratch(qn, n - k, cutoffs)});
  }
  return most;
}

}  // namespace

std::size_t RecursiveScratch(std::size_t m, std::size_t n, const EngineCutoffs& cutoffs) {
  // Long division, at the leaves, needs none.
  if (DividesByWords(m, n, cutoffs)) return 0;
  return n + ProductsScratch(m, n, Usable(cutoffs));
}

void DivideRecursively(Word* u, std::size_t m, Word* q, const LongDivisor& d, Word* scratch,
                       const EngineCutoffs& cutoffs) {
  if (DividesByWords(m, d.n, cutoffs)) {
    LongDivide(u, m, q, d);
    return;
  }
  const std::size_t k = m / 2;
  const LongDivisor top = d.Top(k);
  DivideHalf(u + k, m - k, q + k, d.words, d.n, top, scratch, cutoffs);  // the high half
  DivideHalf(u, k, q, d.words, d.n, top, scratch, cutoffs);              // the low half
}

// The top qn + 1 words of d divide, and the rest corrects. One word more than
// the quotient's leaves the top's estimate rarely above the quotient, so
// the corrections, each a pass over the whole window, seldom run.
std::size_t TopWords(std::size_t qn) {
  return qn + 1;
}

std::size_t TopBlockScratch(std::size_t qn, std::size_t n, const EngineCutoffs& cutoffs) {
  const std::size_t t = TopWords(qn), k = n - t;
  const EngineCutoffs usable = Usable(cutoffs);
  const std::size_t product = k == 0 ? 0 : ProductScratch(std::max(qn, k), std::min(qn, k), usable);
  return t + std::max(RecursiveScratch(qn, t, cutoffs), n + product);
}

void DivideTopBlock(Word* w, std::size_t qn, Word* q, const Word* d, std::size_t n,
                    Word topReciprocal, Word* scratch, const EngineCutoffs& cutoffs) {
  const std::size_t t = TopWords(qn);
  Word* complement = scratch;
  std::transform(d + (n - t), d + n, complement, [](Word word) { return ~word; });
  const LongDivisor top{d + (n - t), complement, t, topReciprocal};
  DivideHalf(w, qn, q, d, n, top, scratch + t, cutoffs);
}

std::size_t BlocksScratch(std::size_t m, std::size_t n, const EngineCutoffs& cutoffs) {
  // The top quotient word comes by one comparison; blocks of n words and one
  // shorter divide the m - 1 below it: the larger need of the two serves all.
  const std::size_t rest = m - 1;
  return std::max(RecursiveScratch(std::min(rest, n), n, cutoffs),
                  RecursiveScratch(rest % n, n, cutoffs));
}

void DivideInBlocks(Word* u, std::size_t size, Word* q, const LongDivisor& d, Word* scratch,
                    const EngineCutoffs& cutoffs) {
  // u < d 2^(64 (m + 1)) for m = size - n, as d >= 2^(64 n - 1). The top n
  // words of u are below 2^(64 n) <= 2 d, so the top quotient word is 0 or 1:
  // one comparison tells it, where a row of long division would cost n
  // multiply-adds. Below it u < d 2^(64 m).
  std::size_t m = size - d.n;
  Word* top = u + m;
  q[m] = CompareWords(top, d.words, d.n) >= 0 ? 1 : 0;
  if (q[m] != 0) SubtractWords(top, top, d.words, d.n);
  while (m > 0) {
    const std::size_t block = std::min(m, d.n);
    m -= block;
    DivideRecursively(u + m, block, q + m, d, scratch, cutoffs);
  }
}

void DivideBelowBarrett(Word* u, std::size_t size, Word* q, const BigDivisor& d,
                        std::vector<Word>& scratch) {
  const std::size_t n = d.normalized.size();
  const LongDivisor divisor{d.normalized.data(), d.complement.data(), n, d.top.reciprocal};
  const std::size_t words = BlocksScratch(size - n + 1, n, d.cutoffs);
  if (scratch.size() < words) scratch.resize(words);
  DivideInBlocks(u, size, q, divisor, scratch.data(), d.cutoffs);
}

}  // namespace tessarin::detail
