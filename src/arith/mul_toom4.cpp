// Toom-4: seven products of k + 1 words in place of sixteen of n / 4, at the
// points 0, 1, -1, 2, -2, 1/2 and infinity (toom_evaluate.cpp), and the
// interpolation of toom_interpolate.cpp.
#include <algorithm>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

void MultiplyToom4(Word* r, const Word* a, const Word* b, std::size_t n, Word* work,
                   const EngineCutoffs& cutoffs) {
  constexpr ToomWork kWork = kToom4Work;
  static_assert(kWork.points == sizeof(Toom4Values) / sizeof(Word*));
  static_assert(kWork.temporary == 2);  // t, 2 (k + 1) words for the evaluation
  const std::size_t k = (n + 3) / 4, s = n - 3 * k, e = k + 1, w = 2 * e;
  Word* at = work;  // the values, the products and t, then the scratch of the products
  const Toom4Values x{at, at + e, at + 2 * e, at + 3 * e, at + 4 * e};
  const Toom4Values y{at + 5 * e, at + 6 * e, at + 7 * e, at + 8 * e, at + 9 * e};
  Word* products = at + kWork.Values() * e;
  Word* t = products + kWork.Products() * e;
  Word* scratch = t + kWork.temporary * e;
  const unsigned signs = EvaluateToom4(a, k, s, x, t) ^ EvaluateToom4(b, k, s, y, t);
  const Toom4Products v{products,         products + w,     products + 2 * w, products + 3 * w,
                        products + 4 * w, (signs & 1) != 0, (signs & 2) != 0};
  MultiplyBalanced(v.at1, x.at1, y.at1, e, scratch, cutoffs);
  MultiplyBalanced(v.atMinus1, x.atMinus1, y.atMinus1, e, scratch, cutoffs);
  MultiplyBalanced(v.at2, x.at2, y.at2, e, scratch, cutoffs);
  MultiplyBalanced(v.atMinus2, x.atMinus2, y.atMinus2, e, scratch, cutoffs);
  MultiplyBalanced(v.atHalf, x.atHalf, y.atHalf, e, scratch, cutoffs);
  MultiplyBalanced(r, a, b, k, scratch, cutoffs);                          // v0
  MultiplyBalanced(r + 6 * k, a + 3 * k, b + 3 * k, s, scratch, cutoffs);  // vinf
  std::fill(r + 2 * k, r + 6 * k, Word{0});
  InterpolateToom4(r, k, s, v, t);
}

}  // namespace tessarin::detail
