// Karatsuba squaring: with a = a1 B + a0, the middle term 2 a0 a1 is
// a0^2 + a1^2 - (a0 - a1)^2, three half-size squares.
#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

void SquareKaratsuba(Word* r, const Word* a, std::size_t n, Word* scratch,
                     const EngineCutoffs& cutoffs) {
  const std::size_t low = n - n / 2, high = n / 2;
  Word* middle = scratch;
  Word* da = scratch + 2 * low;
  Word* next = scratch + 4 * low + 1;
  AbsoluteDifference(da, a, low, a + low, high);
  SquareBalanced(middle, da, low, next, cutoffs);
  SquareBalanced(r, a, low, next, cutoffs);
  SquareBalanced(r + 2 * low, a + low, high, next, cutoffs);
  KaratsubaCombine(r, 2 * n, low, middle, true);
}

}  // namespace tessarin::detail
