// Schoolbook multiplication: one multiply-add row per word of the shorter
// operand, the fastest row kernel the processor has, inlined.
#include <algorithm>

#include "arith/multiply_internal.h"
#include "arith/multiply_rows.h"
#include "arith/words_internal.h"

#ifdef TESSARIN_X86_ROWS
#include <cpuid.h>
#endif

namespace tessarin::detail {

#ifdef TESSARIN_X86_ROWS
namespace {

bool DetectRowCarryChains() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  return (ebx & bit_BMI2) != 0 && (ebx & bit_ADX) != 0;
}

}  // namespace

const bool kRowsHaveCarryChains = DetectRowCarryChains();
#endif

void MultiplySchoolbook(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn) {
  std::fill(r, r + an, Word{0});
  for (std::size_t j = 0; j < bn; ++j) r[an + j] = AddMultiplyRowInline(r + j, a, an, b[j]);
}

}  // namespace tessarin::detail
