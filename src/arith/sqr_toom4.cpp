// Toom-4 squaring: one operand to evaluate at the seven points, seven squares
// of k + 1 words, and Toom-4's interpolation with no negative values.
#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

void SquareToom4(Word* r, const Word* a, std::size_t n, Word* work, const EngineCutoffs& cutoffs) {
  constexpr ToomWork kWork = kSquareToom4Work;
  static_assert(kWork.points == sizeof(Toom4Values) / sizeof(Word*));
  static_assert(kWork.temporary == 2);  // t, 2 (k + 1) words for the evaluation
  const std::size_t k = (n + 3) / 4, s = n - 3 * k, e = k + 1, w = 2 * e;
  Word* at = work;  // the values, the squares and t, then the scratch of the squares
  const Toom4Values x{at, at + e, at + 2 * e, at + 3 * e, at + 4 * e};
  Word* products = at + kWork.Values() * e;
  Word* t = products + kWork.Products() * e;
  Word* scratch = t + kWork.temporary * e;
  EvaluateToom4(a, k, s, x, t);
  const Toom4Products v{
      products, products + w, products + 2 * w, products + 3 * w, products + 4 * w, false, false};
  SquareBalanced(v.at1, x.at1, e, scratch, cutoffs);
  SquareBalanced(v.atMinus1, x.atMinus1, e, scratch, cutoffs);
  SquareBalanced(v.at2, x.at2, e, scratch, cutoffs);
  SquareBalanced(v.atMinus2, x.atMinus2, e, scratch, cutoffs);
  SquareBalanced(v.atHalf, x.atHalf, e, scratch, cutoffs);
  SquareBalanced(r, a, k, scratch, cutoffs);                  // v0
  SquareBalanced(r + 6 * k, a + 3 * k, s, scratch, cutoffs);  // vinf
  InterpolateToom4(r, k, s, v, t);
}

}  // namespace tessarin::detail
