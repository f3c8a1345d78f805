// Toom-3 squaring: one operand to evaluate at 0, 1, -1, 2 and infinity, five
// squares of k + 1 words, and the interpolation of the product, every value
// at -1 squared being non-negative.
#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

void SquareToom3(Word* r, const Word* a, std::size_t n, Word* work, const EngineCutoffs& cutoffs) {
  constexpr ToomWork kWork = kSquareToom3Work;
  const std::size_t k = (n + 2) / 3, s = n - 2 * k, e = k + 1;
  Word* a1 = work;  // the values, then the squares, then the scratch of the squares
  Word* am1 = a1 + e;
  Word* a2 = am1 + e;
  Word* v1 = a1 + kWork.Values() * e;  // 2e words each
  Word* vm1 = v1 + 2 * e;
  Word* v2 = vm1 + 2 * e;
  Word* scratch = v1 + kWork.Products() * e + kWork.temporary * e;
  static_assert(kWork.Values() == 3 && kWork.Products() == 3 * 2);  // a1, am1, a2; v1, vm1, v2
  EvaluateToom3(a, k, s, a1, am1, a2);
  SquareBalanced(v1, a1, e, scratch, cutoffs);
  SquareBalanced(vm1, am1, e, scratch, cutoffs);
  SquareBalanced(v2, a2, e, scratch, cutoffs);
  SquareBalanced(r, a, k, scratch, cutoffs);                  // v0
  SquareBalanced(r + 4 * k, a + 2 * k, s, scratch, cutoffs);  // vinf
  InterpolateToom3(r, k, 2 * s, v1, vm1, false, v2);
}

}  // namespace tessarin::detail
