// The x86-64 kernels: add and subtract rows with the carry flag running
// through four words a step, and multiply and multiply-add rows with carry
// chains (mulx, adcx, adox) where the processor has them: the schoolbook
// product's rows, and a square's off-diagonal rows, each in one loop. Short
// lengths, which the recursions hand down most, have copies written out
// whole with no loop inside, entered through a table. The processor's
// features are read once, before main.
#if __has_include(<sys/platform/x86.h>)
// The C library's header is written in C, whose _Bool is C++'s bool.
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <cpuid.h>
#endif

#include "arith/words_internal.h"

namespace tessarin::detail {
namespace {

// Whether the processor has mulx (BMI2) and adcx/adox (ADX). The C library
// has read the processor's features before any constructor runs; asking it
// saves the cpuid instructions, which a virtual machine makes slow.
bool DetectCarryChains() {
#if __has_include(<sys/platform/x86.h>)
  return x86_cpu_active(x86_cpu_BMI2) && x86_cpu_active(x86_cpu_ADX);
#else
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  return (ebx & bit_BMI2) != 0 && (ebx & bit_ADX) != 0;
#endif
}

const bool kHasCarryChains = DetectCarryChains();

// The two ways the kernels enter their steps part way, each written once.
//
// A jump table, for entries the processor would not foresee from a few
// compares: TESSARIN_TABLE_LOOKUP sets entry to the target of the index-th
// entry of the table at label 7, which TESSARIN_TABLE lays out in read-only
// data, as offsets from itself (systems that map code execute-only cannot
// read a table there). A processor that checks indirect jumps stops any that
// lands on other than endbr64, so each step a table names is marked by
// TESSARIN_ENTRY: its label in the steps, and a landing 9 label, out of line
// at the end of the code, that holds endbr64 and jumps on to it. In line,
// the endbr64 would run at every step that falls through to the next, which
// made a square of 100 words a sixth slower; out of line, an entry costs one
// plain jump more.
//
// A compare ladder, for a four-word step loop at label 1 entered at its
// first to fourth word (labels 1, 21, 22 and 23) as skip is 0 to 3 times
// unit: plain branches, which need no landing marks. start, which sets the
// flags the loop begins with, comes after the compares have spent them.
// clang-format off
#define TESSARIN_TABLE_LOOKUP(entry, index, scratch)        \
  "lea 7f(%%rip), " entry "\n\t"                            \
  "movslq (" entry "," index ",4), " scratch "\n\t"         \
  "add " scratch ", " entry "\n\t"
#if defined(__ELF__)
#define TESSARIN_TABLE(entries)                             \
  ".pushsection .rodata\n\t"                                \
  ".p2align 2\n\t"                                          \
  "7:\n\t"                                                  \
  ".long " entries "\n\t"                                   \
  ".popsection\n\t"
#define TESSARIN_ENTRY(label)                               \
  label ":\n\t"                                             \
  ".subsection 1\n\t"                                       \
  "9" label ":\n\t"                                         \
  "endbr64\n\t"                                             \
  "jmp " label "b\n\t"                                      \
  ".previous\n\t"
#else
// COFF's assembler has neither a section stack nor subsections, and Windows
// neither checks where indirect jumps land nor maps code execute-only: there
// the table stays in the code, jumped over, and a landing is its step.
#define TESSARIN_TABLE(entries)                             \
  "jmp 8f\n\t"                                              \
  ".p2align 2\n\t"                                          \
  "7:\n\t"                                                  \
  ".long " entries "\n\t"                                   \
  "8:\n\t"
#define TESSARIN_ENTRY(label) label ":\n\t" "9" label ":\n\t"
#endif
#define TESSARIN_COMPARE_LADDER(skip, unit, start)          \
  "cmp $1*" unit ", " skip "\n\t"                           \
  "je 11f\n\t"                                              \
  "cmp $2*" unit ", " skip "\n\t"                           \
  "je 12f\n\t"                                              \
  "cmp $3*" unit ", " skip "\n\t"                           \
  "je 13f\n\t"                                              \
  start "jmp 1f\n\t"                                        \
  "11:\n\t" start "jmp 21f\n\t"                             \
  "12:\n\t" start "jmp 22f\n\t"                             \
  "13:\n\t" start "jmp 23f\n\t"

// The table entries of eight steps at labels prefix 0 to prefix 7: their
// landings, at 9 prefix 0 to 9 prefix 7.
#define TESSARIN_EIGHT_ENTRIES(prefix)                            \
  "9" prefix "0b - 7b, 9" prefix "1b - 7b, 9" prefix "2b - 7b, 9" \
  prefix "3b - 7b, 9" prefix "4b - 7b, 9" prefix "5b - 7b, 9"     \
  prefix "6b - 7b, 9" prefix "7b - 7b"
// Eight steps from base bytes on, at labels prefix 0 to prefix 7: step(label,
// offset, this, other, rest...), the two registers trading places each step.
#define TESSARIN_EIGHT_STEPS(step, prefix, base, even, odd, ...)         \
  step(prefix "0", base "+0", even, odd __VA_OPT__(, ) __VA_ARGS__)      \
  step(prefix "1", base "+8", odd, even __VA_OPT__(, ) __VA_ARGS__)      \
  step(prefix "2", base "+16", even, odd __VA_OPT__(, ) __VA_ARGS__)     \
  step(prefix "3", base "+24", odd, even __VA_OPT__(, ) __VA_ARGS__)     \
  step(prefix "4", base "+32", even, odd __VA_OPT__(, ) __VA_ARGS__)     \
  step(prefix "5", base "+40", odd, even __VA_OPT__(, ) __VA_ARGS__)     \
  step(prefix "6", base "+48", even, odd __VA_OPT__(, ) __VA_ARGS__)     \
  step(prefix "7", base "+56", odd, even __VA_OPT__(, ) __VA_ARGS__)
// clang-format on

// adc and sbb four words a step, the carry flag running through the loop:
// lea and jrcxz move the pointers and count without touching it. A length
// that is not a multiple of four enters the first step part way, its
// pointers moved back by the words it skips, so no word is left to a slower
// loop.
#define TESSARIN_CARRY_LOOP(op) \
  "shl $3, %[skip]\n\t"         \
  "sub %[skip], %[a]\n\t"       \
  "sub %[skip], %[b]\n\t"       \
  "sub %[skip], %[r]\n\t"       \
  TESSARIN_COMPARE_LADDER("%[skip]", "8", "clc\n\t") \
  ".p2align 4\n\t"              \
  "1:\n\t"                      \
  "mov (%[a]), %[t0]\n\t" op    \
  " (%[b]), %[t0]\n\t"          \
  "mov %[t0], (%[r])\n\t"       \
  "21:\n\t"                     \
  "mov 8(%[a]), %[t1]\n\t" op   \
  " 8(%[b]), %[t1]\n\t"         \
  "mov %[t1], 8(%[r])\n\t"      \
  "22:\n\t"                     \
  "mov 16(%[a]), %[t0]\n\t" op  \
  " 16(%[b]), %[t0]\n\t"        \
  "mov %[t0], 16(%[r])\n\t"     \
  "23:\n\t"                     \
  "mov 24(%[a]), %[t1]\n\t" op  \
  " 24(%[b]), %[t1]\n\t"        \
  "mov %[t1], 24(%[r])\n\t"     \
  "lea 32(%[a]), %[a]\n\t"      \
  "lea 32(%[b]), %[b]\n\t"      \
  "lea 32(%[r]), %[r]\n\t"      \
  "lea -1(%[n]), %[n]\n\t"      \
  "jrcxz 2f\n\t"                \
  "jmp 1b\n\t"                  \
  "2:\n\t"                      \
  "setc %b[c]\n\t"

// r = a op b over n >= 1 words, r being a, b or apart from both.
Word AddAny(Word* r, const Word* a, const Word* b, std::size_t n) {
  std::size_t skip = (0 - n) & 3, groups = (n + skip) / 4;
  Word t0, t1, carry = 0;
  __asm__ volatile(TESSARIN_CARRY_LOOP("adc")
                   : [a] "+&r"(a), [b] "+&r"(b), [r] "+&r"(r), [n] "+&c"(groups), [c] "+&q"(carry),
                     [skip] "+&r"(skip), [t0] "=&r"(t0), [t1] "=&r"(t1)
                   :
                   : "cc", "memory");
  return carry;
}

Word SubtractAny(Word* r, const Word* a, const Word* b, std::size_t n) {
  std::size_t skip = (0 - n) & 3, groups = (n + skip) / 4;
  Word t0, t1, borrow = 0;
  __asm__ volatile(TESSARIN_CARRY_LOOP("sbb")
                   : [a] "+&r"(a), [b] "+&r"(b), [r] "+&r"(r), [n] "+&c"(groups), [c] "+&q"(borrow),
                     [skip] "+&r"(skip), [t0] "=&r"(t0), [t1] "=&r"(t1)
                   :
                   : "cc", "memory");
  return borrow;
}
#undef TESSARIN_CARRY_LOOP

// AddAny and SubtractAny for n <= kShortRun: the run of adc or sbb written
// out whole and entered through a table by the words it skips, so that it
// has no loop, whose exit a processor would have to learn for each length.
constexpr std::size_t kShortRun = 32;

// clang-format off
#define TESSARIN_CARRY_STEP(label, offset, t, unused, op)   \
  TESSARIN_ENTRY(label)                                     \
  "mov " offset "(%[a]), %[" #t "]\n\t"                     \
  op " " offset "(%[b]), %[" #t "]\n\t"                     \
  "mov %[" #t "], " offset "(%[r])\n\t"
#define TESSARIN_CARRY_EIGHT(prefix, base, op)              \
  TESSARIN_EIGHT_STEPS(TESSARIN_CARRY_STEP, prefix, base, t0, t0, op)
#define TESSARIN_CARRY_RUN(op)                              \
  TESSARIN_TABLE_LOOKUP("%[entry]", "%[skip]", "%[t0]")     \
  "shl $3, %[skip]\n\t"                                     \
  "sub %[skip], %[a]\n\t"                                   \
  "sub %[skip], %[b]\n\t"                                   \
  "sub %[skip], %[r]\n\t"                                   \
  "clc\n\t"                                                 \
  "jmp *%[entry]\n\t"                                       \
  TESSARIN_CARRY_EIGHT("40", "0", op)                        \
  TESSARIN_CARRY_EIGHT("41", "64", op)                       \
  TESSARIN_CARRY_EIGHT("42", "128", op)                      \
  TESSARIN_CARRY_EIGHT("43", "192", op)                      \
  "setc %b[c]\n\t"                                          \
  TESSARIN_TABLE(TESSARIN_EIGHT_ENTRIES("40") ", " TESSARIN_EIGHT_ENTRIES("41") ", " \
                 TESSARIN_EIGHT_ENTRIES("42") ", " TESSARIN_EIGHT_ENTRIES("43"))
// clang-format on

Word AddShort(Word* r, const Word* a, const Word* b, std::size_t n) {
  std::size_t skip = kShortRun - n;
  Word t0, entry, carry = 0;
  __asm__ volatile(TESSARIN_CARRY_RUN("adc")
                   : [a] "+&r"(a), [b] "+&r"(b), [r] "+&r"(r), [c] "+&q"(carry), [skip] "+&r"(skip),
                     [t0] "=&r"(t0), [entry] "=&r"(entry)
                   :
                   : "cc", "memory");
  return carry;
}

Word SubtractShort(Word* r, const Word* a, const Word* b, std::size_t n) {
  std::size_t skip = kShortRun - n;
  Word t0, entry, borrow = 0;
  __asm__ volatile(TESSARIN_CARRY_RUN("sbb")
                   : [a] "+&r"(a), [b] "+&r"(b), [r] "+&r"(r), [c] "+&q"(borrow),
                     [skip] "+&r"(skip), [t0] "=&r"(t0), [entry] "=&r"(entry)
                   :
                   : "cc", "memory");
  return borrow;
}
#undef TESSARIN_CARRY_RUN
#undef TESSARIN_CARRY_EIGHT
#undef TESSARIN_CARRY_STEP

// One word of a multiply-add row, at label: rp[offset] += ap[offset] * m
// (m in rdx), the high half going out to hiOut and the last one coming in
// from hiIn on the adcx chain, the row below on the adox chain.
// clang-format off
#define TESSARIN_MULX_STEP(label, offset, hiOut, hiIn)      \
  TESSARIN_ENTRY(label)                                     \
  "mulx " offset "(%[ap]), %[lo], %[" #hiOut "]\n\t"        \
  "adcx %[" #hiIn "], %[lo]\n\t"                            \
  "adox " offset "(%[rp]), %[lo]\n\t"                       \
  "mov %[lo], " offset "(%[rp])\n\t"

// Eight such words from base bytes on, at labels prefix 0 to prefix 7.
#define TESSARIN_MULX_EIGHT(prefix, base) \
  TESSARIN_EIGHT_STEPS(TESSARIN_MULX_STEP, prefix, base, hi0, hi1)

// clang-format on

// One row rp += ap * m, count steps of eight words from the entry into the
// first, the carry stored after it: the steps at labels prefix 0 to prefix
// 7, and out after the last.
// clang-format off
#define TESSARIN_ROW(prefix, out)                           \
  ".p2align 4\n\t"                                          \
  TESSARIN_MULX_EIGHT(prefix, "0")                          \
  "lea 64(%[ap]), %[ap]\n\t"                                \
  "lea 64(%[rp]), %[rp]\n\t"                                \
  "lea -1(%[count]), %[count]\n\t"                          \
  "jrcxz " out "f\n\t"                                      \
  "jmp " prefix "0b\n\t"                                    \
  out ":\n\t"                                               \
  "mov $0, %k[lo]\n\t"                                      \
  "adcx %[lo], %[hi1]\n\t"                                  \
  "adox %[lo], %[hi1]\n\t"                                  \
  "mov %[hi1], (%[rp])\n\t"
// clang-format on

// The multiply-add rows' one row (labels 20 to 27) and the table of its
// entries (label 7) by words skipped, as offsets from the table, which the
// kernel jumps over on its way out.
#define TESSARIN_ROW_STEPS TESSARIN_ROW("2", "3")
// clang-format off
#define TESSARIN_ROW_ENTRIES TESSARIN_TABLE(TESSARIN_EIGHT_ENTRIES("2"))
// clang-format on

// For each j < bn: r[j..j + an) += a * b[j], the carry out to r[an + j],
// which is overwritten; an >= 1, bn >= 1. Two carry chains run side by
// side: adcx adds each high half to the next low half, adox adds the row
// below. The inner loop takes eight words a step, its counting spread over
// more words; a length that is not a multiple of eight enters the first step
// part way, its pointers moved back by the words it skips, so that no word is
// done outside the loop. The entry is found once for all rows, and the rows'
// loop is in the same code, so that a row costs little beyond its
// multiplications. The inner counter moves by lea and jrcxz, which leave the
// flags alone; the rows' counter by dec, outside the chains.
void AddMultiplyRowsAny(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn) {
  const std::size_t skip = (0 - an) & 7;  // words of the first step that lie before a
  const std::size_t groups = (an + skip) / 8;
  // The row pointers start skip words early (in the assembly, as they point
  // outside the arrays); the skipped words' loads and stores are jumped over.
  const Word* start = a;
  Word* row = r;
  Word lo, hi0, hi1, entry, count, m, bytes = skip;
  Word* rp;
  const Word* ap;
  __asm__ volatile(
      TESSARIN_TABLE_LOOKUP("%[entry]", "%[bytes]", "%[lo]")
      "shl $3, %[bytes]\n\t"
      "sub %[bytes], %[start]\n\t"
      "sub %[bytes], %[row]\n\t"
      "9:\n\t"
      "mov (%[b]), %[m]\n\t"
      "mov %[start], %[ap]\n\t"
      "mov %[row], %[rp]\n\t"
      "mov %[groups], %[count]\n\t"
      "xor %k[hi0], %k[hi0]\n\t"
      "xor %k[hi1], %k[hi1]\n\t"
      "xor %k[lo], %k[lo]\n\t"  // clears CF and OF
      "jmp *%[entry]\n\t" TESSARIN_ROW_STEPS
      "add $8, %[row]\n\t"
      "add $8, %[b]\n\t"
      "dec %[bn]\n\t"
      "jnz 9b\n\t" TESSARIN_ROW_ENTRIES
      : [b] "+&r"(b), [bn] "+&r"(bn), [row] "+&r"(row), [start] "+&r"(start), [bytes] "+&r"(bytes),
        [entry] "=&r"(entry), [count] "=&c"(count), [m] "=&d"(m), [lo] "=&r"(lo), [hi0] "=&r"(hi0),
        [hi1] "=&r"(hi1), [ap] "=&r"(ap), [rp] "=&r"(rp)
      : [groups] "rm"(groups)
      : "cc", "memory");
}

// AddMultiplyRowsAny for an <= kShortRow: each row written out whole, with
// no loop inside it. A row's only branches are then its entry, the same for
// every row of a call, and the rows' loop. A loop's exit, which moves with the
// length, is what a processor must learn again for each of the many lengths
// that the recursions hand down; a fresh process, or one whose processor has
// run other code for a millisecond, has not learnt them (in a fresh process
// the looping rows made the whole conversion a few per cent slower). Words of
// the row before the first are jumped over, as in the looping rows.
constexpr std::size_t kShortRow = 32;

void AddMultiplyRowsShortAny(Word* r, const Word* a, std::size_t an, const Word* b,
                             std::size_t bn) {
  Word skip = kShortRow - an;  // the steps before a's first word
  const Word* ap = a;
  Word* rp = r;
  Word lo, hi0, hi1, entry, m;
  // clang-format off
  __asm__ volatile(
      TESSARIN_TABLE_LOOKUP("%[entry]", "%[skip]", "%[lo]")
      "shl $3, %[skip]\n\t"
      "sub %[skip], %[ap]\n\t"
      "sub %[skip], %[rp]\n\t"
      ".p2align 4\n\t"
      "9:\n\t"
      "mov (%[b]), %[m]\n\t"
      "xor %k[hi0], %k[hi0]\n\t"
      "xor %k[hi1], %k[hi1]\n\t"
      "xor %k[lo], %k[lo]\n\t"  // clears CF and OF
      "jmp *%[entry]\n\t"
      TESSARIN_MULX_EIGHT("50", "0")
      TESSARIN_MULX_EIGHT("51", "64")
      TESSARIN_MULX_EIGHT("52", "128")
      TESSARIN_MULX_EIGHT("53", "192")
      "mov $0, %k[lo]\n\t"
      "adcx %[lo], %[hi1]\n\t"
      "adox %[lo], %[hi1]\n\t"
      "mov %[hi1], 256(%[rp])\n\t"
      "add $8, %[rp]\n\t"
      "add $8, %[b]\n\t"
      "dec %[bn]\n\t"
      "jnz 9b\n\t"
      TESSARIN_TABLE(TESSARIN_EIGHT_ENTRIES("50") ", " TESSARIN_EIGHT_ENTRIES("51") ", "
                     TESSARIN_EIGHT_ENTRIES("52") ", " TESSARIN_EIGHT_ENTRIES("53"))
      : [b] "+&r"(b), [bn] "+&r"(bn), [rp] "+&r"(rp), [ap] "+&r"(ap), [skip] "+&r"(skip),
        [entry] "=&r"(entry), [m] "=&d"(m), [lo] "=&r"(lo), [hi0] "=&r"(hi0), [hi1] "=&r"(hi1)
      :
      : "cc", "memory");
  // clang-format on
}

// AddMultiplyTriangle for 3 <= n <= kShortTriangle + 2: the rows written out
// whole, as the short rows are. Each row is one word shorter than the one
// before, so it enters the steps one word later; the words of a it reads
// then start at the same place for every row, and the row's place in r one
// word on. The entry moves by one step a row, which the processor foresees
// from the entry before, there being no loop inside a row whose branches
// would look the same for every row.
constexpr std::size_t kShortTriangle = 56;

void AddMultiplyTriangleShortAny(Word* r, const Word* a, std::size_t n) {
  Word skip = kShortTriangle + 2 - n;  // the steps before row 2's first word
  // The rows' pointers start kShortTriangle - n words before a and r + 1 (in
  // the assembly, as they may point outside the arrays).
  auto back = static_cast<std::ptrdiff_t>(kShortTriangle) - static_cast<std::ptrdiff_t>(n);
  const Word* ap = a;
  Word* rp = r + 1;
  const Word* multiplier = a + 1;
  std::size_t rows = n - 2;
  Word lo, hi0, hi1, entry, m;
  // clang-format off
  __asm__ volatile(
      "shl $3, %[back]\n\t"
      "sub %[back], %[ap]\n\t"
      "sub %[back], %[rp]\n\t"
      ".p2align 4\n\t"
      "9:\n\t"
      "mov (%[mp]), %[m]\n\t"
      TESSARIN_TABLE_LOOKUP("%[entry]", "%[skip]", "%[lo]")
      "xor %k[hi0], %k[hi0]\n\t"
      "xor %k[hi1], %k[hi1]\n\t"
      "xor %k[lo], %k[lo]\n\t"  // clears CF and OF
      "jmp *%[entry]\n\t"
      TESSARIN_MULX_EIGHT("80", "0")
      TESSARIN_MULX_EIGHT("81", "64")
      TESSARIN_MULX_EIGHT("82", "128")
      TESSARIN_MULX_EIGHT("83", "192")
      TESSARIN_MULX_EIGHT("84", "256")
      TESSARIN_MULX_EIGHT("85", "320")
      TESSARIN_MULX_EIGHT("86", "384")
      "mov $0, %k[lo]\n\t"
      "adcx %[lo], %[hi1]\n\t"
      "adox %[lo], %[hi1]\n\t"
      "mov %[hi1], 448(%[rp])\n\t"
      "add $8, %[rp]\n\t"
      "add $8, %[mp]\n\t"
      "inc %[skip]\n\t"
      "dec %[rows]\n\t"
      "jnz 9b\n\t"
      TESSARIN_TABLE(TESSARIN_EIGHT_ENTRIES("80") ", " TESSARIN_EIGHT_ENTRIES("81") ", "
                     TESSARIN_EIGHT_ENTRIES("82") ", " TESSARIN_EIGHT_ENTRIES("83") ", "
                     TESSARIN_EIGHT_ENTRIES("84") ", " TESSARIN_EIGHT_ENTRIES("85") ", "
                     TESSARIN_EIGHT_ENTRIES("86"))
      : [mp] "+&r"(multiplier), [rows] "+&r"(rows), [rp] "+&r"(rp), [ap] "+&r"(ap),
        [skip] "+&r"(skip), [back] "+&r"(back), [entry] "=&r"(entry), [m] "=&d"(m),
        [lo] "=&r"(lo), [hi0] "=&r"(hi0), [hi1] "=&r"(hi1)
      :
      : "cc", "memory");
  // clang-format on
}

// AddMultiplyTriangle for n >= 3: the rows of AddMultiplyRowsAny, one word
// shorter each, so that each row enters its first step one word later than
// the row before (eight rows on, it is back where it was, one step shorter).
// One jump through a table would send each row to its entry; but the
// branches before it look the same for eight rows at a time, so the
// processor could not foresee the target. Instead the row loop is written
// out once for each of the eight entries, each copy going straight into its
// own step and on to the next copy: every branch is a plain one.
// clang-format off
#define TESSARIN_TRIANGLE_ROW(k, skipBytes)                 \
  TESSARIN_ENTRY("1" #k "0")                                \
  "mov -8(%[start]), %[m]\n\t"                              \
  "lea 7(%[length]), %[count]\n\t"                          \
  "shr $3, %[count]\n\t"                                    \
  "lea -" #skipBytes "(%[start]), %[ap]\n\t"                \
  "lea -" #skipBytes "(%[row]), %[rp]\n\t"                  \
  "xor %k[hi0], %k[hi0]\n\t"                                \
  "xor %k[hi1], %k[hi1]\n\t"                                \
  "xor %k[lo], %k[lo]\n\t" /* clears CF and OF */           \
  "jmp 4" #k #k "f\n\t"                                     \
  TESSARIN_ROW("4" #k, "5" #k)                              \
  "add $8, %[start]\n\t"                                    \
  "add $16, %[row]\n\t"                                     \
  "dec %[length]\n\t"                                       \
  "jz 9f\n\t"
// clang-format on
void AddMultiplyTriangleAny(Word* r, const Word* a, std::size_t n) {
  const Word* start = a + 2;
  Word* row = r + 3;
  std::size_t length = n - 2;
  Word lo, hi0, hi1, entry, count, m;
  Word skip = (0 - length) & 7;  // words of the first row's first step that lie before it
  Word* rp;
  const Word* ap;
  // clang-format off
  __asm__ volatile(
      TESSARIN_TABLE_LOOKUP("%[entry]", "%[skip]", "%[lo]")
      "jmp *%[entry]\n\t"
      TESSARIN_TRIANGLE_ROW(0, 0)
      TESSARIN_TRIANGLE_ROW(1, 8)
      TESSARIN_TRIANGLE_ROW(2, 16)
      TESSARIN_TRIANGLE_ROW(3, 24)
      TESSARIN_TRIANGLE_ROW(4, 32)
      TESSARIN_TRIANGLE_ROW(5, 40)
      TESSARIN_TRIANGLE_ROW(6, 48)
      TESSARIN_TRIANGLE_ROW(7, 56)
      "jmp 100b\n\t"
      TESSARIN_TABLE("9100b - 7b, 9110b - 7b, 9120b - 7b, 9130b - 7b, 9140b - 7b, 9150b - 7b, 9160b - 7b, 9170b - 7b")
      "9:\n\t"
      : [start] "+&r"(start), [row] "+&r"(row), [length] "+&r"(length), [skip] "+&r"(skip),
        [entry] "=&r"(entry), [count] "=&c"(count), [m] "=&d"(m), [lo] "=&r"(lo), [hi0] "=&r"(hi0),
        [hi1] "=&r"(hi1), [ap] "=&r"(ap), [rp] "=&r"(rp)
      :
      : "cc", "memory");
  // clang-format on
}
#undef TESSARIN_TRIANGLE_ROW
#undef TESSARIN_ROW_STEPS
#undef TESSARIN_ROW
#undef TESSARIN_ROW_ENTRIES
#undef TESSARIN_MULX_EIGHT
#undef TESSARIN_MULX_STEP

// r (2n words) = 2 r + the square of each word of a at twice its place, for
// n >= 1 and a result below 2^(128 n). Two carry chains: adcx of a word with
// itself doubles it and brings in the bit shifted out below, adox adds the
// square. Each word is loaded first and stored as soon as both chains have
// passed it, which keeps the two chains a word apart: a fifth faster than
// both doublings before both additions.
void AddSquaresDoubledAny(Word* r, const Word* a, std::size_t n) {
  // Two words a step; an odd count enters the first step at its second word.
  std::size_t steps = (n + 1) / 2;
  Word lo, hi, t0, t1, square;
  __asm__ volatile(
      "test $1, %[n]\n\t"
      "jz 3f\n\t"
      "lea -8(%[a]), %[a]\n\t"
      "lea -16(%[r]), %[r]\n\t"
      "xor %k[lo], %k[lo]\n\t"  // clears CF and OF
      "jmp 21f\n\t"
      "3:\n\t"
      "xor %k[lo], %k[lo]\n\t"
      ".p2align 4\n\t"
      "1:\n\t"
      "mov (%[a]), %[sq]\n\t"
      "mov (%[r]), %[t0]\n\t"
      "mov 8(%[r]), %[t1]\n\t"
      "mulx %[sq], %[lo], %[hi]\n\t"
      "adcx %[t0], %[t0]\n\t"
      "adox %[lo], %[t0]\n\t"
      "mov %[t0], (%[r])\n\t"
      "adcx %[t1], %[t1]\n\t"
      "adox %[hi], %[t1]\n\t"
      "mov %[t1], 8(%[r])\n\t"
      "21:\n\t"
      "mov 8(%[a]), %[sq]\n\t"
      "mov 16(%[r]), %[t0]\n\t"
      "mov 24(%[r]), %[t1]\n\t"
      "mulx %[sq], %[lo], %[hi]\n\t"
      "adcx %[t0], %[t0]\n\t"
      "adox %[lo], %[t0]\n\t"
      "mov %[t0], 16(%[r])\n\t"
      "adcx %[t1], %[t1]\n\t"
      "adox %[hi], %[t1]\n\t"
      "mov %[t1], 24(%[r])\n\t"
      "lea 16(%[a]), %[a]\n\t"
      "lea 32(%[r]), %[r]\n\t"
      "lea -1(%[steps]), %[steps]\n\t"
      "jrcxz 2f\n\t"
      "jmp 1b\n\t"
      "2:\n\t"
      : [a] "+&r"(a), [r] "+&r"(r), [steps] "+&c"(steps), [sq] "=&d"(square), [lo] "=&r"(lo),
        [hi] "=&r"(hi), [t0] "=&r"(t0), [t1] "=&r"(t1)
      : [n] "r"(n)
      : "cc", "memory");
}

// r[0..n) = a[0..n) * m for n >= 1; returns the carry out: the same loop with
// one carry chain and nothing below to add.
Word MultiplyAny(Word* r, const Word* a, std::size_t n, Word m) {
  std::size_t skip = (0 - n) & 3;
  std::size_t groups = (n + skip) / 4;
  Word carry, lo0, hi0, lo1, hi1;
  __asm__ volatile(
      "xor %k[c], %k[c]\n\t"
      "xor %k[hi0], %k[hi0]\n\t"
      "xor %k[hi1], %k[hi1]\n\t"
      "shl $3, %[skip]\n\t"
      "sub %[skip], %[a]\n\t"
      "sub %[skip], %[r]\n\t"
      TESSARIN_COMPARE_LADDER("%[skip]", "8", "clc\n\t")
      ".p2align 4\n\t"
      "1:\n\t"
      "mulx (%[a]), %[lo0], %[hi0]\n\t"
      "adcx %[c], %[lo0]\n\t"
      "mov %[lo0], (%[r])\n\t"
      "21:\n\t"
      "mulx 8(%[a]), %[lo1], %[hi1]\n\t"
      "adcx %[hi0], %[lo1]\n\t"
      "mov %[lo1], 8(%[r])\n\t"
      "22:\n\t"
      "mulx 16(%[a]), %[lo0], %[hi0]\n\t"
      "adcx %[hi1], %[lo0]\n\t"
      "mov %[lo0], 16(%[r])\n\t"
      "23:\n\t"
      "mulx 24(%[a]), %[lo1], %[c]\n\t"
      "adcx %[hi0], %[lo1]\n\t"
      "mov %[lo1], 24(%[r])\n\t"
      "lea 32(%[a]), %[a]\n\t"
      "lea 32(%[r]), %[r]\n\t"
      "lea -1(%[n]), %[n]\n\t"
      "jrcxz 2f\n\t"
      "jmp 1b\n\t"
      "2:\n\t"
      "adc $0, %[c]\n\t"
      : [a] "+&r"(a), [r] "+&r"(r), [n] "+&c"(groups), [skip] "+&r"(skip), [c] "=&r"(carry),
        [lo0] "=&r"(lo0), [hi0] "=&r"(hi0), [lo1] "=&r"(lo1), [hi1] "=&r"(hi1)
      : "d"(m)
      : "cc", "memory");
  return carry;
}

// r[0..n) += a[0..n) * m for n >= 1 with carry in the first high word,
// returning the carry word: adox adds each high half to the next low half,
// adcx the sum into r, four words a step, a length that is not a multiple of
// four entering the first step part way. load(offset) puts the word of a
// that is multiplied in t. (sbb or adc would write OF too, breaking the
// adox chain: only adcx and adox may touch the flags inside.)
#define TESSARIN_ROW_LOOP(load) \
  "shl $3, %[skip]\n\t"                                       \
  "sub %[skip], %[a]\n\t"                                     \
  "sub %[skip], %[r]\n\t"                                     \
  TESSARIN_COMPARE_LADDER("%[skip]", "8", "xor %k[t], %k[t]\n\t") /* clears CF and OF */ \
  ".p2align 4\n\t"                                            \
  "1:\n\t" load("0") "mulx %[t], %[lo], %[h1]\n\t"            \
  "adox %[h0], %[lo]\n\t"                                     \
  "adcx (%[r]), %[lo]\n\t"                                    \
  "mov %[lo], (%[r])\n\t"                                     \
  "21:\n\t" load("8") "mulx %[t], %[lo], %[h0]\n\t"           \
  "adox %[h1], %[lo]\n\t"                                     \
  "adcx 8(%[r]), %[lo]\n\t"                                   \
  "mov %[lo], 8(%[r])\n\t"                                    \
  "22:\n\t" load("16") "mulx %[t], %[lo], %[h1]\n\t"          \
  "adox %[h0], %[lo]\n\t"                                     \
  "adcx 16(%[r]), %[lo]\n\t"                                  \
  "mov %[lo], 16(%[r])\n\t"                                   \
  "23:\n\t" load("24") "mulx %[t], %[lo], %[h0]\n\t"          \
  "adox %[h1], %[lo]\n\t"                                     \
  "adcx 24(%[r]), %[lo]\n\t"                                  \
  "mov %[lo], 24(%[r])\n\t"                                   \
  "lea 32(%[a]), %[a]\n\t"                                    \
  "lea 32(%[r]), %[r]\n\t"                                    \
  "lea -1(%[n]), %[n]\n\t"                                    \
  "jrcxz 2f\n\t"                                              \
  "jmp 1b\n\t"                                                \
  "2:\n\t"                                                    \
  "mov $0, %k[t]\n\t"                                         \
  "adox %[t], %[h0]\n\t"                                      \
  "adcx %[t], %[h0]\n\t"

// TESSARIN_ROW_LOOP's row for n <= kShortSingleRow, written out whole as
// the short rows above are: entered through a table by the words it skips,
// with no branch inside. Long division calls it once a quotient word with a
// divisor of up to 64 words or so at the leaves of the conversions'
// divisions. One word at label, offset bytes on:
// clang-format off
#define TESSARIN_ADD_STEP(label, offset, hiOut, hiIn, load)  \
  TESSARIN_ENTRY(label) load(offset) "mulx %[t], %[lo], %[" #hiOut "]\n\t" \
  "adox %[" #hiIn "], %[lo]\n\t"                             \
  "adcx " offset "(%[r]), %[lo]\n\t"                          \
  "mov %[lo], " offset "(%[r])\n\t"
#define TESSARIN_ADD_EIGHT(prefix, base, load) \
  TESSARIN_EIGHT_STEPS(TESSARIN_ADD_STEP, prefix, base, h1, h0, load)
#define TESSARIN_SHORT_ROW(load)                             \
  TESSARIN_TABLE_LOOKUP("%[entry]", "%[skip]", "%[t]")       \
  "shl $3, %[skip]\n\t"                                      \
  "sub %[skip], %[a]\n\t"                                    \
  "sub %[skip], %[r]\n\t"                                    \
  "xor %k[t], %k[t]\n\t" /* clears CF and OF */              \
  "jmp *%[entry]\n\t"                                        \
  TESSARIN_ADD_EIGHT("60", "0", load)                         \
  TESSARIN_ADD_EIGHT("61", "64", load)                        \
  TESSARIN_ADD_EIGHT("62", "128", load)                       \
  TESSARIN_ADD_EIGHT("63", "192", load)                       \
  TESSARIN_ADD_EIGHT("64", "256", load)                       \
  TESSARIN_ADD_EIGHT("65", "320", load)                       \
  TESSARIN_ADD_EIGHT("66", "384", load)                       \
  TESSARIN_ADD_EIGHT("67", "448", load)                       \
  "mov $0, %k[t]\n\t"                                        \
  "adox %[t], %[h0]\n\t"                                     \
  "adcx %[t], %[h0]\n\t"                                     \
  TESSARIN_TABLE(TESSARIN_EIGHT_ENTRIES("60") ", " TESSARIN_EIGHT_ENTRIES("61") ", " \
                 TESSARIN_EIGHT_ENTRIES("62") ", " TESSARIN_EIGHT_ENTRIES("63") ", " \
                 TESSARIN_EIGHT_ENTRIES("64") ", " TESSARIN_EIGHT_ENTRIES("65") ", " \
                 TESSARIN_EIGHT_ENTRIES("66") ", " TESSARIN_EIGHT_ENTRIES("67"))
// clang-format on
constexpr std::size_t kShortSingleRow = 64;

#define TESSARIN_LOAD(offset) "mov " offset "(%[a]), %[t]\n\t"
#define TESSARIN_LOAD_COMPLEMENT(offset) "mov " offset "(%[a]), %[t]\n\tnot %[t]\n\t"

// Both halves of the first high word start as carry: whichever step the
// row enters at reads its own.
Word AddMultiplyLoop(Word* r, const Word* a, std::size_t n, Word m, Word carry) {
  std::size_t skip = (0 - n) & 3, groups = (n + skip) / 4;
  Word lo, h0 = carry, h1 = carry, t;
  __asm__ volatile(TESSARIN_ROW_LOOP(TESSARIN_LOAD)
                   : [a] "+&r"(a), [r] "+&r"(r), [n] "+&c"(groups), [skip] "+&r"(skip),
                     [lo] "=&r"(lo), [h0] "+&r"(h0), [h1] "+&r"(h1), [t] "=&r"(t)
                   : "d"(m)
                   : "cc", "memory");
  return h0;
}

// r - a m = r + (B^n - 1 - a) m + m - m B^n, B = 2^64: a row of the
// complement with m carried in, and what the row carries out is taken off
// the m that still has to come off above.
Word SubtractMultiplyLoop(Word* r, const Word* a, std::size_t n, Word m) {
  std::size_t skip = (0 - n) & 3, groups = (n + skip) / 4;
  Word lo, h0 = m, h1 = m, t;
  __asm__ volatile(TESSARIN_ROW_LOOP(TESSARIN_LOAD_COMPLEMENT)
                   : [a] "+&r"(a), [r] "+&r"(r), [n] "+&c"(groups), [skip] "+&r"(skip),
                     [lo] "=&r"(lo), [h0] "+&r"(h0), [h1] "+&r"(h1), [t] "=&r"(t)
                   : "d"(m)
                   : "cc", "memory");
  return m - h0;
}
// The rows of AddMultiplyLoop and SubtractMultiplyLoop for n <= kShortSingleRow.
Word AddMultiplyShort(Word* r, const Word* a, std::size_t n, Word m, Word carry) {
  std::size_t skip = kShortSingleRow - n;
  Word lo, h0 = carry, h1 = carry, t, entry;
  __asm__ volatile(TESSARIN_SHORT_ROW(TESSARIN_LOAD)
                   : [a] "+&r"(a), [r] "+&r"(r), [skip] "+&r"(skip), [lo] "=&r"(lo), [h0] "+&r"(h0),
                     [h1] "+&r"(h1), [t] "=&r"(t), [entry] "=&r"(entry)
                   : "d"(m)
                   : "cc", "memory");
  return h0;
}

Word SubtractMultiplyShort(Word* r, const Word* a, std::size_t n, Word m) {
  std::size_t skip = kShortSingleRow - n;
  Word lo, h0 = m, h1 = m, t, entry;
  __asm__ volatile(TESSARIN_SHORT_ROW(TESSARIN_LOAD_COMPLEMENT)
                   : [a] "+&r"(a), [r] "+&r"(r), [skip] "+&r"(skip), [lo] "=&r"(lo), [h0] "+&r"(h0),
                     [h1] "+&r"(h1), [t] "=&r"(t), [entry] "=&r"(entry)
                   : "d"(m)
                   : "cc", "memory");
  return m - h0;
}
#undef TESSARIN_ROW_LOOP
#undef TESSARIN_SHORT_ROW
#undef TESSARIN_ADD_EIGHT
#undef TESSARIN_ADD_STEP
#undef TESSARIN_EIGHT_ENTRIES
#undef TESSARIN_EIGHT_STEPS
#undef TESSARIN_LOAD
#undef TESSARIN_LOAD_COMPLEMENT
#undef TESSARIN_TABLE_LOOKUP
#undef TESSARIN_TABLE
#undef TESSARIN_ENTRY

// AddAndSubtract for n >= 1: the sum's carry runs in CF (adcx), the
// difference x + ~y + 1 in OF (adox, started at 1), four words a step from
// one index that starts as many words early as the first step skips.
void AddAndSubtractAny(Word* sum, Word* difference, const Word* x, const Word* y, std::size_t n) {
  std::size_t skip = (0 - n) & 3, groups = (n + skip) / 4;
  Word t0, t1, t2;
  std::ptrdiff_t i = -static_cast<std::ptrdiff_t>(8 * skip);
  // Adding 1 to the largest signed word sets OF and clears CF.
  __asm__ volatile(
      TESSARIN_COMPARE_LADDER("%[skip]", "1", "mov $0x7fffffffffffffff, %[t0]\n\tadd $1, %[t0]\n\t")
      ".p2align 4\n\t"
      "1:\n\t"
      "mov (%[x],%[i]), %[t0]\n\t"
      "mov (%[y],%[i]), %[t1]\n\t"
      "mov %[t0], %[t2]\n\t"
      "adcx %[t1], %[t0]\n\t"
      "not %[t1]\n\t"
      "adox %[t2], %[t1]\n\t"
      "mov %[t0], (%[s],%[i])\n\t"
      "mov %[t1], (%[d],%[i])\n\t"
      "21:\n\t"
      "mov 8(%[x],%[i]), %[t0]\n\t"
      "mov 8(%[y],%[i]), %[t1]\n\t"
      "mov %[t0], %[t2]\n\t"
      "adcx %[t1], %[t0]\n\t"
      "not %[t1]\n\t"
      "adox %[t2], %[t1]\n\t"
      "mov %[t0], 8(%[s],%[i])\n\t"
      "mov %[t1], 8(%[d],%[i])\n\t"
      "22:\n\t"
      "mov 16(%[x],%[i]), %[t0]\n\t"
      "mov 16(%[y],%[i]), %[t1]\n\t"
      "mov %[t0], %[t2]\n\t"
      "adcx %[t1], %[t0]\n\t"
      "not %[t1]\n\t"
      "adox %[t2], %[t1]\n\t"
      "mov %[t0], 16(%[s],%[i])\n\t"
      "mov %[t1], 16(%[d],%[i])\n\t"
      "23:\n\t"
      "mov 24(%[x],%[i]), %[t0]\n\t"
      "mov 24(%[y],%[i]), %[t1]\n\t"
      "mov %[t0], %[t2]\n\t"
      "adcx %[t1], %[t0]\n\t"
      "not %[t1]\n\t"
      "adox %[t2], %[t1]\n\t"
      "mov %[t0], 24(%[s],%[i])\n\t"
      "mov %[t1], 24(%[d],%[i])\n\t"
      "lea 32(%[i]), %[i]\n\t"
      "lea -1(%[n]), %[n]\n\t"
      "jrcxz 2f\n\t"
      "jmp 1b\n\t"
      "2:\n\t"
      : [i] "+&r"(i), [n] "+&c"(groups), [t0] "=&r"(t0), [t1] "=&r"(t1), [t2] "=&r"(t2)
      : [x] "r"(x), [y] "r"(y), [s] "r"(sum), [d] "r"(difference), [skip] "r"(skip)
      : "cc", "memory");
}
#undef TESSARIN_COMPARE_LADDER

}  // namespace

Word AddWords(Word* r, const Word* a, const Word* b, std::size_t n) {
  if (n == 0) return 0;
  return n <= kShortRun ? AddShort(r, a, b, n) : AddAny(r, a, b, n);
}

Word SubtractWords(Word* r, const Word* a, const Word* b, std::size_t n) {
  if (n == 0) return 0;
  return n <= kShortRun ? SubtractShort(r, a, b, n) : SubtractAny(r, a, b, n);
}

Word AddMultiplyRow(Word* r, const Word* a, std::size_t n, Word m, Word carry) {
  if (n == 0) return carry;
  if (!kHasCarryChains) return AddMultiplyWord(r, a, n, m) + AddCarry(r, n, carry);
  if (n <= kShortSingleRow) return AddMultiplyShort(r, a, n, m, carry);
  return AddMultiplyLoop(r, a, n, m, carry);
}

Word SubtractMultiplyRow(Word* r, const Word* a, std::size_t n, Word m) {
  if (n == 0 || !kHasCarryChains) return SubtractMultiplyWord(r, a, n, m);
  if (n <= kShortSingleRow) return SubtractMultiplyShort(r, a, n, m);
  return SubtractMultiplyLoop(r, a, n, m);
}

void AddMultiplyRows(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn) {
  if (an == 0 || bn == 0) return;
  if (!kHasCarryChains) {
    AddMultiplyRowsPortable(r, a, an, b, bn);
    return;
  }
  if (an <= kShortRow) {
    AddMultiplyRowsShortAny(r, a, an, b, bn);
    return;
  }
  AddMultiplyRowsAny(r, a, an, b, bn);
}

void AddMultiplyTriangle(Word* r, const Word* a, std::size_t n) {
  if (!kHasCarryChains) {
    AddMultiplyTrianglePortable(r, a, n);
    return;
  }
  if (n <= kShortTriangle + 2) {
    AddMultiplyTriangleShortAny(r, a, n);
    return;
  }
  AddMultiplyTriangleAny(r, a, n);
}

void AddSquaresDoubled(Word* r, const Word* a, std::size_t n) {
  if (n == 0) return;
  if (!kHasCarryChains) {
    AddSquaresDoubledPortable(r, a, n);
    return;
  }
  AddSquaresDoubledAny(r, a, n);
}

void AddAndSubtract(Word* sum, Word* difference, const Word* x, const Word* y, std::size_t n) {
  if (n == 0) return;
  if (!kHasCarryChains) {
    AddAndSubtractPortable(sum, difference, x, y, n);
    return;
  }
  AddAndSubtractAny(sum, difference, x, y, n);
}

Word MultiplyRow(Word* r, const Word* a, std::size_t n, Word m) {
  if (n == 0 || !kHasCarryChains) return MultiplyWord(r, a, n, m);
  return MultiplyAny(r, a, n, m);
}

}  // namespace tessarin::detail
