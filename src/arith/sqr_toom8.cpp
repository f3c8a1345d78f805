// Toom-8 squaring: one operand to evaluate at the thirteen points besides 0
// and infinity, fifteen squares of k + 1 words, and the interpolation of a
// square, whose values at negative points need no signs.
#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

void SquareToom8(Word* r, const Word* a, std::size_t n, Word* work, const EngineCutoffs& cutoffs) {
  constexpr ToomWork kWork = kSquareToom8Work;
  static_assert(kWork.points == sizeof(Toom8Values) / sizeof(Word*));
  static_assert(kWork.temporary == 0);  // the evaluation borrows the squares' first 2e
  const std::size_t k = (n + 7) / 8, s = n - 7 * k, e = k + 1, w = 2 * e;
  CheckHolds(ToomFits(n, 8));
  // The values, then the squares, then the scratch of the squares.
  const Toom8Values x = LayToom8Values(work, e);
  Word* products = work + kWork.Values() * e;
  Word* scratch = products + kWork.Products() * e;
  EvaluateToom8(a, k, s, x, products);
  const Word* const xs[] = {x.at1,     x.atMinus1,    x.at2,       x.atMinus2,
                            x.at4,     x.atMinus4,    x.at8,       x.atMinus8,
                            x.atHalf,  x.atMinusHalf, x.atQuarter, x.atMinusQuarter,
                            x.atEighth};
  static_assert(std::size(xs) == kWork.points);
  for (std::size_t i = 0; i < kWork.points; ++i) {
    SquareBalanced(products + i * w, xs[i], e, scratch, cutoffs);
  }
  SquareBalanced(r, a, k, scratch, cutoffs);                   // v0
  SquareBalanced(r + 14 * k, a + 7 * k, s, scratch, cutoffs);  // vinf
  InterpolateToom8Square(r, k, s, LayToom8Values(products, w));
}

}  // namespace tessarin::detail
