// Toom-3: five products of k + 1 words in place of nine of n / 3, at the
// points 0, 1, -1, 2 and infinity (toom_evaluate.cpp), and Bodrato's
// interpolation (toom_interpolate.cpp).
#include <algorithm>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

void MultiplyToom3(Word* r, const Word* a, const Word* b, std::size_t n, Word* work,
                   const EngineCutoffs& cutoffs) {
  const std::size_t k = (n + 2) / 3, s = n - 2 * k, e = k + 1;
  const auto [a1, am1, a2, b1, bm1, b2, v1, vm1, v2, scratch] = LayThreePointWork(work, e);
  const bool negative = EvaluateToom3(a, k, s, a1, am1, a2) != EvaluateToom3(b, k, s, b1, bm1, b2);
  MultiplyBalanced(v1, a1, b1, e, scratch, cutoffs);
  MultiplyBalanced(vm1, am1, bm1, e, scratch, cutoffs);
  MultiplyBalanced(v2, a2, b2, e, scratch, cutoffs);
  MultiplyBalanced(r, a, b, k, scratch, cutoffs);                          // v0
  MultiplyBalanced(r + 4 * k, a + 2 * k, b + 2 * k, s, scratch, cutoffs);  // vinf
  std::fill(r + 2 * k, r + 4 * k, Word{0});
  InterpolateToom3(r, k, 2 * s, v1, vm1, negative, v2);
}

}  // namespace tessarin::detail
