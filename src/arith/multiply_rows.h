// The multiply-add row of the schoolbook products and squares, inlined into
// their loops: a call per row and a row's last words in C cost as much as a
// quarter of a short row. On x86-64 with mulx, adcx and adox it is one block
// of assembly that enters its four-word loop part-way for the words past a
// multiple of four; elsewhere it is the dispatched AddMultiplyRow. Internal
// to src/arith.
#pragma once

#include <cstddef>
#include <cstdint>

#include "arith/words_internal.h"

namespace tessarin::detail {

#ifdef TESSARIN_X86_ROWS

// Whether the processor has mulx (BMI2) and adcx/adox (ADX); read once.
extern const bool kRowsHaveCarryChains;

// r[0..n) += a[0..n) * m for n >= 1; returns the carry out. Two carry chains
// run side by side: adcx adds each high half to the next low half, adox adds
// the row below. For n = 4 g + t, 0 < t < 4, the loop is entered at its
// (5 - t)th step with both pointers moved back, so that step meets a[0].
inline Word AddMultiplyRowInline(Word* r, const Word* a, std::size_t n, Word m) {
  if (!kRowsHaveCarryChains) return AddMultiplyRow(r, a, n, m);
  const std::size_t t = n % 4, back = (4 - t) % 4;
  std::size_t groups = (n + 3) / 4;
  auto ap = reinterpret_cast<std::uintptr_t>(a) - 8 * back;
  auto rp = reinterpret_cast<std::uintptr_t>(r) - 8 * back;
  Word carry = 0, hi0 = 0, hi1 = 0, lo0, lo1, zero;
  __asm__ volatile(
      "cmp $2, %[t]\n\t"
      "jb 10f\n\t"
      "je 12f\n\t"
      "xor %k[zero], %k[zero]\n\t"  // t = 3
      "jmp 22f\n\t"
      "10:\n\t"
      "test %[t], %[t]\n\t"
      "jnz 11f\n\t"
      "xor %k[zero], %k[zero]\n\t"  // t = 0
      "jmp 21f\n\t"
      "11:\n\t"
      "xor %k[zero], %k[zero]\n\t"  // t = 1
      "jmp 24f\n\t"
      "12:\n\t"
      "xor %k[zero], %k[zero]\n\t"  // t = 2
      "jmp 23f\n\t"
      ".p2align 4\n\t"
      "21:\n\t"
      "mulx (%[a]), %[lo0], %[hi0]\n\t"
      "adcx %[c], %[lo0]\n\t"
      "adox (%[r]), %[lo0]\n\t"
      "mov %[lo0], (%[r])\n\t"
      "22:\n\t"
      "mulx 8(%[a]), %[lo1], %[hi1]\n\t"
      "adcx %[hi0], %[lo1]\n\t"
      "adox 8(%[r]), %[lo1]\n\t"
      "mov %[lo1], 8(%[r])\n\t"
      "23:\n\t"
      "mulx 16(%[a]), %[lo0], %[hi0]\n\t"
      "adcx %[hi1], %[lo0]\n\t"
      "adox 16(%[r]), %[lo0]\n\t"
      "mov %[lo0], 16(%[r])\n\t"
      "24:\n\t"
      "mulx 24(%[a]), %[lo1], %[c]\n\t"
      "adcx %[hi0], %[lo1]\n\t"
      "adox 24(%[r]), %[lo1]\n\t"
      "mov %[lo1], 24(%[r])\n\t"
      "lea 32(%[a]), %[a]\n\t"
      "lea 32(%[r]), %[r]\n\t"
      "lea -1(%[n]), %[n]\n\t"
      "jrcxz 25f\n\t"
      "jmp 21b\n\t"
      "25:\n\t"
      "adcx %[zero], %[c]\n\t"
      "adox %[zero], %[c]\n\t"
      : [a] "+&r"(ap), [r] "+&r"(rp), [n] "+&c"(groups), [c] "+&r"(carry), [hi0] "+&r"(hi0),
        [hi1] "+&r"(hi1), [lo0] "=&r"(lo0), [lo1] "=&r"(lo1), [zero] "=&r"(zero)
      : [t] "r"(t), "d"(m)
      : "cc", "memory");
  return carry;
}

#else

inline Word AddMultiplyRowInline(Word* r, const Word* a, std::size_t n, Word m) {
  return AddMultiplyRow(r, a, n, m);
}

#endif

}  // namespace tessarin::detail
