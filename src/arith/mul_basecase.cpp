// Schoolbook multiplication: one multiply-add row per word of the shorter
// operand, the fastest row kernel the processor has.
#include <algorithm>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

void MultiplySchoolbook(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn) {
  r[an] = MultiplyRow(r, a, an, b[0]);
  AddMultiplyRows(r + 1, a, an, b + 1, bn - 1);
}

}  // namespace tessarin::detail
