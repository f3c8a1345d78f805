// Toom-6 squaring: one operand to evaluate at the eleven points, eleven
// squares of k + 1 words, and Toom-6's interpolation with no negative values.
#include <algorithm>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

void SquareToom6(Word* r, const Word* a, std::size_t n, Word* work, const EngineCutoffs& cutoffs) {
  constexpr ToomWork kWork = kSquareToom6Work;
  static_assert(kWork.points == sizeof(Toom6Values) / sizeof(Word*));
  static_assert(kWork.temporary == 0);  // the evaluation borrows the squares' first 2e
  const std::size_t k = (n + 5) / 6, s = n - 5 * k, e = k + 1, w = 2 * e;
  // The values, then the squares, then the scratch of the squares.
  const Toom6Values x = LayToom6Values(work, e);
  Word* products = work + kWork.Values() * e;
  Word* scratch = products + kWork.Products() * e;
  EvaluateToom6(a, k, s, x, products);
  const Toom6Products v{LayToom6Values(products, w), 0};
  const Word* const xs[] = {x.at1,      x.atMinus1, x.at2,         x.atMinus2, x.at4,
                            x.atMinus4, x.atHalf,   x.atMinusHalf, x.atQuarter};
  for (std::size_t i = 0; i < 9; ++i) SquareBalanced(products + i * w, xs[i], e, scratch, cutoffs);
  SquareBalanced(r, a, k, scratch, cutoffs);                   // v0
  SquareBalanced(r + 10 * k, a + 5 * k, s, scratch, cutoffs);  // vinf
  InterpolateToom6(r, k, s, v);
}

}  // namespace tessarin::detail
