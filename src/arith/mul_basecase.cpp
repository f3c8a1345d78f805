// Schoolbook multiplication: one multiply-add row per word of the shorter
// operand, the fastest row kernel the processor has.
#include <algorithm>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

void MultiplySchoolbook(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn) {
  std::fill(r, r + an, Word{0});
  for (std::size_t j = 0; j < bn; ++j) r[an + j] = AddMultiplyRow(r + j, a, an, b[j]);
}

}  // namespace tessarin::detail
