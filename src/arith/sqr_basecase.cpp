// Schoolbook squaring: each off-diagonal product once, then one pass that
// doubles them and adds the squares of the words on the diagonal.
#include <algorithm>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

void SquareSchoolbook(Word* r, const Word* a, std::size_t n) {
  std::fill(r, r + 2 * n, Word{0});
  for (std::size_t i = 1; i < n; ++i) {
    Word* row = r + 2 * i - 1;
    row[n - i] = AddMultiplyRow(row, a + i, n - i, a[i - 1]);
  }
  // One pass doubles the off-diagonal sum (its top bit is clear: the doubled
  // sum is below a^2) and adds the squares of the words.
  Word shifted = 0, carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Word lo = r[2 * i], hi = r[2 * i + 1];
    const DoubleWord sq = DoubleWord{a[i]} * a[i];
    DoubleWord s = DoubleWord{(lo << 1) | shifted} + static_cast<Word>(sq) + carry;
    r[2 * i] = static_cast<Word>(s);
    s = DoubleWord{(hi << 1) | (lo >> (kWordBits - 1))} + static_cast<Word>(sq >> kWordBits) +
        (s >> kWordBits);
    r[2 * i + 1] = static_cast<Word>(s);
    carry = static_cast<Word>(s >> kWordBits);
    shifted = hi >> (kWordBits - 1);
  }
}

}  // namespace tessarin::detail
