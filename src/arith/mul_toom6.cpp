// Toom-6: eleven products of k + 1 words in place of thirty-six of n / 6, at
// the points 0, +-1, +-2, +-4, +-1/2, 1/4 and infinity (toom_evaluate.cpp),
// and the interpolation of toom6_interpolate.cpp. From some hundreds of words
// up the fewer, smaller products outweigh the longer interpolation.
#include <algorithm>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

Toom6Values LayToom6Values(Word* at, std::size_t step) {
  return {at,
          at + step,
          at + 2 * step,
          at + 3 * step,
          at + 4 * step,
          at + 5 * step,
          at + 6 * step,
          at + 7 * step,
          at + 8 * step};
}

void MultiplyToom6(Word* r, const Word* a, const Word* b, std::size_t n, Word* work,
                   const EngineCutoffs& cutoffs) {
  constexpr ToomWork kWork = kToom6Work;
  static_assert(kWork.points == sizeof(Toom6Values) / sizeof(Word*));
  static_assert(kWork.temporary == 0);  // the evaluation borrows the products' first 2e
  const std::size_t k = (n + 5) / 6, s = n - 5 * k, e = k + 1, w = 2 * e;
  // The values, then the products, then the scratch of the products.
  const Toom6Values x = LayToom6Values(work, e);
  const Toom6Values y = LayToom6Values(work + kWork.points * e, e);
  Word* products = work + kWork.Values() * e;
  Word* scratch = products + kWork.Products() * e;
  const unsigned signs = EvaluateToom6(a, k, s, x, products) ^ EvaluateToom6(b, k, s, y, products);
  const Toom6Products v{LayToom6Values(products, w), signs};
  const Word* const xs[] = {x.at1,      x.atMinus1, x.at2,         x.atMinus2, x.at4,
                            x.atMinus4, x.atHalf,   x.atMinusHalf, x.atQuarter};
  const Word* const ys[] = {y.at1,      y.atMinus1, y.at2,         y.atMinus2, y.at4,
                            y.atMinus4, y.atHalf,   y.atMinusHalf, y.atQuarter};
  for (std::size_t i = 0; i < 9; ++i) {
    MultiplyBalanced(products + i * w, xs[i], ys[i], e, scratch, cutoffs);
  }
  MultiplyBalanced(r, a, b, k, scratch, cutoffs);                           // v0
  MultiplyBalanced(r + 10 * k, a + 5 * k, b + 5 * k, s, scratch, cutoffs);  // vinf
  InterpolateToom6(r, k, s, v);
}

}  // namespace tessarin::detail
