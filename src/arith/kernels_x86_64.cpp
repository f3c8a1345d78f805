// The x86-64 kernels: add and subtract rows with the carry flag running
// through four words a step, and a multiply-add row with two carry chains
// (mulx, adcx, adox) where the processor has them. The processor's features
// are read once, before main.
#include <cpuid.h>

#include "arith/words_internal.h"

namespace tessarin::detail {
namespace {

// Whether the processor has mulx (BMI2) and adcx/adox (ADX).
bool DetectCarryChains() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  return (ebx & bit_BMI2) != 0 && (ebx & bit_ADX) != 0;
}

const bool kHasCarryChains = DetectCarryChains();

// adc and sbb four words a step, the carry flag running through the loop:
// lea and jrcxz move the pointers and count without touching it.
#define TESSARIN_CARRY_LOOP(op)                          \
  "clc\n\t"                                              \
  ".p2align 4\n\t"                                       \
  "1:\n\t"                                               \
  "mov (%[a]), %[t0]\n\t"                                \
  "mov 8(%[a]), %[t1]\n\t" op " (%[b]), %[t0]\n\t" op    \
  " 8(%[b]), %[t1]\n\t"                                  \
  "mov %[t0], (%[r])\n\t"                                \
  "mov %[t1], 8(%[r])\n\t"                               \
  "mov 16(%[a]), %[t0]\n\t"                              \
  "mov 24(%[a]), %[t1]\n\t" op " 16(%[b]), %[t0]\n\t" op \
  " 24(%[b]), %[t1]\n\t"                                 \
  "mov %[t0], 16(%[r])\n\t"                              \
  "mov %[t1], 24(%[r])\n\t"                              \
  "lea 32(%[a]), %[a]\n\t"                               \
  "lea 32(%[b]), %[b]\n\t"                               \
  "lea 32(%[r]), %[r]\n\t"                               \
  "lea -1(%[n]), %[n]\n\t"                               \
  "jrcxz 2f\n\t"                                         \
  "jmp 1b\n\t"                                           \
  "2:\n\t"                                               \
  "setc %b[c]\n\t"

Word AddGroups(Word* r, const Word* a, const Word* b, std::size_t groups) {
  Word t0, t1, carry = 0;
  __asm__ volatile(TESSARIN_CARRY_LOOP("adc")
                   : [a] "+&r"(a), [b] "+&r"(b), [r] "+&r"(r), [n] "+&c"(groups), [c] "+&q"(carry),
                     [t0] "=&r"(t0), [t1] "=&r"(t1)
                   :
                   : "cc", "memory");
  return carry;
}

Word SubtractGroups(Word* r, const Word* a, const Word* b, std::size_t groups) {
  Word t0, t1, borrow = 0;
  __asm__ volatile(TESSARIN_CARRY_LOOP("sbb")
                   : [a] "+&r"(a), [b] "+&r"(b), [r] "+&r"(r), [n] "+&c"(groups), [c] "+&q"(borrow),
                     [t0] "=&r"(t0), [t1] "=&r"(t1)
                   :
                   : "cc", "memory");
  return borrow;
}
#undef TESSARIN_CARRY_LOOP

// r[0..4 groups) += a[0..4 groups) * m plus carry; returns the carry out. Two
// carry chains run side by side: adcx adds each high half to the next low
// half, adox adds the row below. The loop counter moves by lea and jrcxz,
// which leave both flags alone.
Word AddMultiplyGroups(Word* r, const Word* a, std::size_t groups, Word m, Word carry) {
  Word lo0, hi0, lo1, hi1, zero;
  __asm__ volatile(
      "xor %k[zero], %k[zero]\n\t"
      ".p2align 4\n\t"
      "1:\n\t"
      "mulx (%[a]), %[lo0], %[hi0]\n\t"
      "adcx %[c], %[lo0]\n\t"
      "adox (%[r]), %[lo0]\n\t"
      "mov %[lo0], (%[r])\n\t"
      "mulx 8(%[a]), %[lo1], %[hi1]\n\t"
      "adcx %[hi0], %[lo1]\n\t"
      "adox 8(%[r]), %[lo1]\n\t"
      "mov %[lo1], 8(%[r])\n\t"
      "mulx 16(%[a]), %[lo0], %[hi0]\n\t"
      "adcx %[hi1], %[lo0]\n\t"
      "adox 16(%[r]), %[lo0]\n\t"
      "mov %[lo0], 16(%[r])\n\t"
      "mulx 24(%[a]), %[lo1], %[c]\n\t"
      "adcx %[hi0], %[lo1]\n\t"
      "adox 24(%[r]), %[lo1]\n\t"
      "mov %[lo1], 24(%[r])\n\t"
      "lea 32(%[a]), %[a]\n\t"
      "lea 32(%[r]), %[r]\n\t"
      "lea -1(%[n]), %[n]\n\t"
      "jrcxz 2f\n\t"
      "jmp 1b\n\t"
      "2:\n\t"
      "adcx %[zero], %[c]\n\t"
      "adox %[zero], %[c]\n\t"
      : [a] "+&r"(a), [r] "+&r"(r), [n] "+&c"(groups), [c] "+&r"(carry), [lo0] "=&r"(lo0),
        [hi0] "=&r"(hi0), [lo1] "=&r"(lo1), [hi1] "=&r"(hi1), [zero] "=&r"(zero)
      : "d"(m)
      : "cc", "memory");
  return carry;
}

}  // namespace

Word AddWords(Word* r, const Word* a, const Word* b, std::size_t n) {
  const std::size_t groups = n / 4, done = 4 * groups;
  const Word carry = groups ? AddGroups(r, a, b, groups) : 0;
  return AddWordsPortable(r + done, a + done, b + done, n - done, carry);
}

Word SubtractWords(Word* r, const Word* a, const Word* b, std::size_t n) {
  const std::size_t groups = n / 4, done = 4 * groups;
  const Word borrow = groups ? SubtractGroups(r, a, b, groups) : 0;
  return SubtractWordsPortable(r + done, a + done, b + done, n - done, borrow);
}

Word AddMultiplyRow(Word* r, const Word* a, std::size_t n, Word m) {
  if (n < 4 || !kHasCarryChains) return AddMultiplyWord(r, a, n, m);
  const std::size_t groups = n / 4;
  Word carry = AddMultiplyGroups(r, a, groups, m, 0);
  for (std::size_t i = 4 * groups; i < n; ++i) {
    const DoubleWord p = DoubleWord{a[i]} * m + r[i] + carry;
    r[i] = static_cast<Word>(p);
    carry = static_cast<Word>(p >> kWordBits);
  }
  return carry;
}

}  // namespace tessarin::detail
