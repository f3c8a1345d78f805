// Subtractive Karatsuba: with a = a1 B + a0 and b = b1 B + b0, the middle
// term a0 b1 + a1 b0 is a0 b0 + a1 b1 - (a0 - a1)(b0 - b1), three half-size
// products in place of four. The differences are taken as magnitudes with
// their signs, so every piece stays a natural number. Scratch comes from one
// buffer that the caller sizes by BalancedScratch or ProductScratch.
#include <algorithm>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

void AddMiddle(Word* r, std::size_t rn, std::size_t h, const Word* t, std::size_t tn) {
  tn = std::min(TrimmedSize(t, tn), rn - h);  // the true product fits in rn words
  const Word carry = AddLonger(r + h, r + h, rn - h, t, tn);
  CheckHolds(carry == 0);
}

// With L = L0 + L1 B and H = H0 + H1 B, B = 2^(64 h), the sum r + (L + H) B
// is L0 + (X + L0) B + (X + H1) B^2 + H1 B^3 for X = L1 + H0: one sum
// serves both middle blocks. The carries out of the top are dropped, the
// arithmetic being mod 2^(64 rn), where the true product fits.
void KaratsubaCombine(Word* r, std::size_t rn, std::size_t h, const Word* middle, bool subtract) {
  CheckHolds(rn >= 3 * h && rn <= 4 * h);
  const std::size_t topWords = rn - 3 * h;  // H1
  Word* x = r + 2 * h;
  const Word carryX = AddWords(x, r + h, x, h);                    // X, in H0's place
  const Word carryLow = AddWords(r + h, r, x, h);                  // X + L0, in L1's place
  const Word carryHigh = AddLonger(x, x, h, r + 3 * h, topWords);  // X + H1
  AddCarry(x, rn - 2 * h, carryX + carryLow);
  AddCarry(r + 3 * h, topWords, carryX + carryHigh);
  if (subtract) {
    SubtractLonger(r + h, r + h, rn - h, middle, 2 * h);
  } else {
    AddLonger(r + h, r + h, rn - h, middle, 2 * h);
  }
}

void MultiplyKaratsuba(Word* r, const Word* a, const Word* b, std::size_t n, Word* scratch,
                       const EngineCutoffs& cutoffs) {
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
  KaratsubaCombine(r, 2 * n, low, middle, negativeA == negativeB);
}

// Both operands are split at h = an - an / 2, so that only the high part of b
// is short.
void MultiplyNearlyBalanced(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                            Word* scratch, const EngineCutoffs& cutoffs) {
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
  KaratsubaCombine(r, an + bn, h, middle, negativeA == negativeB);
}

}  // namespace tessarin::detail
