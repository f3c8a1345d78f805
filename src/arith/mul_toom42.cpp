// Toom-4.2, for products whose longer operand is about twice the shorter:
// the longer cut in four pieces and the shorter in two give a product of five
// coefficients, so five products of k + 1 words at 0, 1, -1, 2 and infinity
// and Toom-3's interpolation, where balanced blocks would take two products
// of 2k words.
#include <algorithm>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

std::size_t Toom42Piece(std::size_t an, std::size_t bn) {
  const std::size_t k = std::max((an + 3) / 4, (bn + 1) / 2);
  return an > 3 * k && bn > k ? k : 0;
}

void MultiplyToom42(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                    Word* work, const EngineCutoffs& cutoffs) {
  const std::size_t k = Toom42Piece(an, bn), sa = an - 3 * k, sb = bn - k, e = k + 1;
  const auto [a1, am1, a2, b1, bm1, b2, v1, vm1, v2, scratch] = LayThreePointWork(work, e);
  const bool negative =
      EvaluateFourPieces(a, k, sa, a1, am1, a2, v1) != EvaluateTwoPieces(b, k, sb, b1, bm1, b2);
  MultiplyBalanced(v1, a1, b1, e, scratch, cutoffs);
  MultiplyBalanced(vm1, am1, bm1, e, scratch, cutoffs);
  MultiplyBalanced(v2, a2, b2, e, scratch, cutoffs);
  MultiplyBalanced(r, a, b, k, scratch, cutoffs);  // v0
  if (sa >= sb) {                                  // vinf
    MultiplyWords(r + 4 * k, a + 3 * k, sa, b + k, sb, scratch, cutoffs);
  } else {
    MultiplyWords(r + 4 * k, b + k, sb, a + 3 * k, sa, scratch, cutoffs);
  }
  std::fill(r + 2 * k, r + 4 * k, Word{0});
  InterpolateToom3(r, k, sa + sb, v1, vm1, negative, v2);
}

}  // namespace tessarin::detail
