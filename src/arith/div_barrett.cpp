// Barrett division by a divisor with a precomputed reciprocal: each quotient
// block of n words costs one product for the estimate, one wrapped product
// for the remainder and a few corrections.
#include <algorithm>
#include <vector>

#include "arith/divide_internal.h"
#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {
namespace {

// With B = 2^64, y < d B^n, y1 = floor(y / B^(n-1)) and the reciprocal x
// (d x < B^(2n) <= d (x + 2)), the estimate q = floor(y1 x / B^(n+1)) is never
// above y / d, and it is above y / d - 2 - 2 d / B^n - B^(n-1) / d, which is
// more than y / d - 3: so it is at most three below the quotient, and at most
// three subtractions of d leave the remainder.
void CorrectBarrett(Word* y, Word* q, const Word* dn, std::size_t n) {
  for (int step = 1; TrimmedSize(y + n, n) != 0 || CompareWords(y, dn, n) >= 0; ++step) {
    CheckStep(step, 3);
    SubtractLonger(y, y, 2 * n, dn, n);
    AddCarry(q, n, 1);
  }
}

bool WrapsRemainder(std::size_t n, const EngineCutoffs& cutoffs) {
  return n + 1 >= cutoffs.wrapSplit;
}

// The words a Barrett step takes: the estimate (2n + 2 words), then either
// the estimate's product scratch, the whole product q d and its scratch, or
// the wrapped remainder and its scratch.
std::size_t StepWords(std::size_t n, const EngineCutoffs& cutoffs) {
  const EngineCutoffs usable = Usable(cutoffs);
  std::size_t after = ProductScratch(n + 1, n + 1, usable);
  if (WrapsRemainder(n, cutoffs)) {
    const std::size_t m = WrappedSize(n + 1, cutoffs.wrapSplit);
    after = std::max(after, 4 * m + WrappedScratch(m, cutoffs));
  } else {
    after = std::max(after, 2 * n + ProductScratch(n, n, usable));
  }
  return 2 * n + 2 + after;
}

// One Barrett step: y (2n words, y < d 2^(64 n)) is replaced by its remainder
// (low n words) and q (n words) receives the quotient. work holds
// StepWords(n) words.
void BarrettStep(Word* y, Word* q, const BigDivisor& d, Word* work) {
  const std::size_t n = d.normalized.size();
  const Word* dn = d.normalized.data();
  Word* estimate = work;
  Word* after = work + 2 * n + 2;
  MultiplyWords(estimate, y + n - 1, n + 1, d.reciprocal.data(), n + 1, after, d.cutoffs);
  std::copy(estimate + n + 1, estimate + 2 * n + 1, q);
  if (!WrapsRemainder(n, d.cutoffs)) {  // small: the whole product costs less than the folds
    Word* whole = after;
    MultiplyWords(whole, q, n, dn, n, whole + 2 * n, d.cutoffs);
    // The estimate is never above the quotient: a borrow is a fault.
    if (SubtractWords(y, y, whole, 2 * n) != 0) [[unlikely]]
      RaiseStop(kInternalError);
    CorrectBarrett(y, q, dn, n);
    return;
  }
  // The remainder y - q d is below 4d < 2^(64 (n + 1)) (see CorrectBarrett),
  // so it is known from its value mod 2^(64 m) - 1 for m > n: a wrapped
  // product, about half the cost.
  const std::size_t m = WrappedSize(n + 1, d.cutoffs.wrapSplit);
  Word* folded = after;
  WrappedRemainder(folded, m, y, 2 * n, q, n, dn, n, d.cutoffs, folded + m);
  std::fill(y, y + 2 * n, Word{0});
  std::copy(folded, folded + n + 1, y);
  CorrectBarrett(y, q, dn, n);
}

}  // namespace

void DivideBarrett(Word* y, std::size_t m, std::vector<Word>& q, const BigDivisor& d,
                   std::vector<Word>& window, std::vector<Word>& work) {
  const std::size_t n = d.normalized.size();
  const std::size_t top = TrimmedSize(y, m);
  // y < d 2^(64 qn), as d >= 2^(64 n - 1). Whole blocks of n quotient words
  // from the bottom, each a Barrett step of 2n words < d 2^(64 n); the rest
  // at the top, fewer than n words, by the divisor's top words, which costs
  // far less than a whole step for the word or two that a dividend often
  // has beyond a multiple of n.
  const std::size_t qn = top >= n ? top - n + 1 : 0;
  const std::size_t blocks = qn / n, rest = qn % n;
  q.assign(qn, 0);
  if (rest > 0) {
    work.resize(std::max(work.size(), TopBlockScratch(rest, n, d.cutoffs)));
    DivideTopBlock(y + blocks * n, rest, q.data() + blocks * n, d.normalized.data(), n,
                   d.top.reciprocal, work.data(), d.cutoffs);
  }
  // The first partial remainder: what the top block left, or the n - 1 words
  // above the whole blocks.
  window.assign(2 * n, 0);
  std::copy(y + blocks * n, y + blocks * n + n, window.begin());
  if (blocks > 0) work.resize(std::max(work.size(), StepWords(n, d.cutoffs)));
  for (std::size_t block = blocks; block-- > 0;) {
    std::copy(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(n),
              window.begin() + static_cast<std::ptrdiff_t>(n));
    std::copy(y + block * n, y + block * n + n, window.begin());
    BarrettStep(window.data(), q.data() + block * n, d, work.data());
  }
  std::copy(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(n), y);
}

}  // namespace tessarin::detail
