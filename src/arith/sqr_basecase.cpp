// Schoolbook squaring: each off-diagonal product once, then one pass that
// doubles them and adds the squares of the words on the diagonal.
#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

void SquareSchoolbook(Word* r, const Word* a, std::size_t n) {
  // Row i adds a[i..n) a[i - 1] at 2i - 1 and writes its carry to n + i - 1,
  // a word no row has reached yet, so only the ends need clearing.
  r[0] = 0;
  r[2 * n - 1] = 0;
  if (n > 1) r[n] = MultiplyRow(r + 1, a + 1, n - 1, a[0]);
  if (n > 2) AddMultiplyTriangle(r, a, n);
  // The doubled off-diagonal sum is below a^2, so its top bit is clear.
  AddSquaresDoubled(r, a, n);
}

}  // namespace tessarin::detail
