// Subtractive Karatsuba: with a = a1 B + a0 and b = b1 B + b0, the middle
// term a0 b1 + a1 b0 is a0 b0 + a1 b1 - (a0 - a1)(b0 - b1), three half-size
// products in place of four. The differences are taken as magnitudes with
// their signs, so every piece stays a natural number. Scratch comes from one
// buffer that the caller sizes by BalancedScratch or ProductScratch.
#include <algorithm>
#include <cassert>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

void AddMiddle(Word* r, std::size_t rn, std::size_t h, const Word* t, std::size_t tn) {
  tn = std::min(TrimmedSize(t, tn), rn - h);  // the true product fits in rn words
  [[maybe_unused]] const Word carry = AddLonger(r + h, r + h, rn - h, t, tn);
  assert(carry == 0);
}

void KaratsubaCombine(Word* r, std::size_t rn, std::size_t h, std::size_t highWords,
                      const Word* middle, bool subtract, Word* t) {
  t[2 * h] = AddLonger(t, r, 2 * h, r + 2 * h, highWords);
  if (subtract) {
    SubtractLonger(t, t, 2 * h + 1, middle, 2 * h);
  } else {
    AddLonger(t, t, 2 * h + 1, middle, 2 * h);
  }
  AddMiddle(r, rn, h, t, 2 * h + 1);
}

void MultiplyKaratsuba(Word* r, const Word* a, const Word* b, std::size_t n, Word* scratch,
                       const MultiplyCutoffs& cutoffs) {
  const std::size_t low = n - n / 2, high = n / 2;  // low >= high
  Word* middle = scratch;
  Word* da = scratch + 2 * low;
  Word* db = da + low;
  Word* next = scratch + 4 * low + 1;
  const bool negativeA = AbsoluteDifference(da, a, low, a + low, high);
  const bool negativeB = AbsoluteDifference(db, b, low, b + low, high);
  MultiplyBalanced(middle, da, db, low, next, cutoffs);
  MultiplyBalanced(r, a, b, low, next, cutoffs);
  MultiplyBalanced(r + 2 * low, a + low, b + low, high, next, cutoffs);
  // da and db are spent: with the word after them they hold the sum.
  KaratsubaCombine(r, 2 * n, low, 2 * high, middle, negativeA == negativeB, da);
}

// Both operands are split at h = an - an / 2, so that only the high part of b
// is short.
void MultiplyNearlyBalanced(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                            Word* scratch, const MultiplyCutoffs& cutoffs) {
  const std::size_t h = an - an / 2, aHigh = an - h, bHigh = bn - h;
  Word* middle = scratch;
  Word* da = scratch + 2 * h;
  Word* db = da + h;
  Word* next = scratch + 4 * h + 1;
  const bool negativeA = AbsoluteDifference(da, a, h, a + h, aHigh);
  const bool negativeB = AbsoluteDifference(db, b, h, b + h, bHigh);
  MultiplyBalanced(middle, da, db, h, next, cutoffs);
  MultiplyBalanced(r, a, b, h, next, cutoffs);
  MultiplyWords(r + 2 * h, a + h, aHigh, b + h, bHigh, next, cutoffs);
  KaratsubaCombine(r, an + bn, h, aHigh + bHigh, middle, negativeA == negativeB, da);
}

}  // namespace tessarin::detail
