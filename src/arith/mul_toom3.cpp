// Toom-3: five products of k + 1 words in place of nine of n / 3, at the
// points 0, 1, -1, 2 and infinity, and Bodrato's interpolation, whose every
// intermediate is a non-negative combination of the product's coefficients.
#include <algorithm>
#include <vector>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {
namespace {

// The three-piece operand x = x0 + x1 B + x2 B^2 (pieces of k, k and s words)
// at 1, -1 and 2, each in k + 1 words; returns whether x(-1) is negative,
// its magnitude being stored.
bool EvaluateToom3(const Word* x, std::size_t k, std::size_t s, Word* at1, Word* atMinus1,
                   Word* at2) {
  const Word* x0 = x;
  const Word* x1 = x + k;
  const Word* x2 = x + 2 * k;
  Word* sum = at2;  // x0 + x2, until at2 is built
  sum[k] = AddLonger(sum, x0, k, x2, s);
  AddLonger(at1, sum, k + 1, x1, k);
  const bool negative = AbsoluteDifference(atMinus1, sum, k + 1, x1, k);
  std::fill(at2, at2 + k + 1, Word{0});
  std::copy(x2, x2 + s, at2);
  ShiftLeftOne(at2, k + 1);  // 2 x2
  AddLonger(at2, at2, k + 1, x1, k);
  ShiftLeftOne(at2, k + 1);  // 4 x2 + 2 x1
  AddLonger(at2, at2, k + 1, x0, k);
  return negative;
}

}  // namespace

void MultiplyToom3(Word* r, const Word* a, const Word* b, std::size_t n, std::size_t cutoff,
                   std::size_t toom) {
  const std::size_t k = (n + 2) / 3, s = n - 2 * k, e = k + 1;
  if (s == 0) {  // too small to cut in three: one Karatsuba step
    std::vector<Word> scratch(KaratsubaScratch(n, cutoff) + 4 * n + 8);
    MultiplyBalanced(r, a, b, n, scratch.data(), cutoff, n + 1);
    return;
  }
  std::vector<Word> work(12 * e + KaratsubaScratch(e, cutoff) + 8);
  Word* a1 = work.data();
  Word* am1 = a1 + e;
  Word* a2 = am1 + e;
  Word* b1 = a2 + e;
  Word* bm1 = b1 + e;
  Word* b2 = bm1 + e;
  Word* v1 = b2 + e;  // 2e words each
  Word* vm1 = v1 + 2 * e;
  Word* v2 = vm1 + 2 * e;
  Word* scratch = v2 + 2 * e;
  const bool negative = EvaluateToom3(a, k, s, a1, am1, a2) != EvaluateToom3(b, k, s, b1, bm1, b2);
  MultiplyBalanced(v1, a1, b1, e, scratch, cutoff, toom);
  MultiplyBalanced(vm1, am1, bm1, e, scratch, cutoff, toom);
  MultiplyBalanced(v2, a2, b2, e, scratch, cutoff, toom);
  MultiplyBalanced(r, a, b, k, scratch, cutoff, toom);                          // v0
  MultiplyBalanced(r + 4 * k, a + 2 * k, b + 2 * k, s, scratch, cutoff, toom);  // vinf
  std::fill(r + 2 * k, r + 4 * k, Word{0});
  const Word* v0 = r;
  const Word* vinf = r + 4 * k;
  const std::size_t w = 2 * e;
  // With c0..c4 the coefficients: v2 = (v2 - vm1) / 3 = c1 + c2 + 3 c3 + 5 c4.
  if (negative) {
    AddWords(v2, v2, vm1, w);
  } else {
    SubtractWords(v2, v2, vm1, w);
  }
  DivideWords(v2, v2, w, MakeWordDivisor(3));
  // vm1 = (v1 - vm1) / 2 = c1 + c3.
  if (negative) {
    AddWords(vm1, v1, vm1, w);
  } else {
    SubtractWords(vm1, v1, vm1, w);
  }
  ShiftRightOne(vm1, w);
  SubtractLonger(v1, v1, w, v0, 2 * k);  // c1 + c2 + c3 + c4
  SubtractWords(v2, v2, v1, w);          // 2 c3 + 4 c4
  ShiftRightOne(v2, w);
  SubtractWords(v1, v1, vm1, w);  // c2 + c4
  SubtractLonger(v2, v2, w, vinf, 2 * s);
  SubtractLonger(v2, v2, w, vinf, 2 * s);  // c3
  SubtractLonger(v1, v1, w, vinf, 2 * s);  // c2
  SubtractWords(vm1, vm1, v2, w);          // c1
  AddMiddle(r, 2 * n, k, vm1, w);
  AddMiddle(r, 2 * n, 2 * k, v1, w);
  AddMiddle(r, 2 * n, 3 * k, v2, w);
}

}  // namespace tessarin::detail
