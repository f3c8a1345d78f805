// The word engine. Kernels work on raw word arrays, least significant first;
// the Natural functions around them size, allocate and trim.
//
// Multiplication is schoolbook (one multiply-accumulate pass per word of the
// shorter operand) below a cutoff and subtractive Karatsuba above it, with
// all scratch taken from one buffer sized once per call. Unbalanced products
// are cut into balanced blocks.
//
// Division by a word uses the Moeller-Granlund 2-by-1 step with a
// precomputed reciprocal ("Improved division by invariant integers", 2011).
// Division by a large divisor uses the approximate reciprocal of Brent and
// Zimmermann ("Modern Computer Arithmetic", algorithm ApproximateReciprocal):
// Newton's iteration on the top half, two products per doubling; then each
// quotient block of n words costs one Barrett step, two n-word products and a
// few corrections.
#include "arith/natural.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#define TESSARIN_X86_64 1
#endif

namespace tessarin {

using detail::DoubleWord;

namespace {

constexpr std::size_t kMinCutoff = 2;  // Karatsuba needs two words to split

#if TESSARIN_X86_64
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

Word AddWords(Word* r, const Word* a, const Word* b, std::size_t n) {
  const std::size_t groups = n / 4;
  Word carry = groups ? AddGroups(r, a, b, groups) : 0;
  for (std::size_t i = 4 * groups; i < n; ++i) {
    const DoubleWord s = DoubleWord{a[i]} + b[i] + carry;
    r[i] = static_cast<Word>(s);
    carry = static_cast<Word>(s >> kWordBits);
  }
  return carry;
}

Word SubtractWords(Word* r, const Word* a, const Word* b, std::size_t n) {
  const std::size_t groups = n / 4;
  Word borrow = groups ? SubtractGroups(r, a, b, groups) : 0;
  for (std::size_t i = 4 * groups; i < n; ++i) {
    const DoubleWord s = DoubleWord{a[i]} - b[i] - borrow;
    r[i] = static_cast<Word>(s);
    borrow = static_cast<Word>(s >> kWordBits) & 1;
  }
  return borrow;
}
#else
Word AddWords(Word* r, const Word* a, const Word* b, std::size_t n) {
  Word carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const DoubleWord s = DoubleWord{a[i]} + b[i] + carry;
    r[i] = static_cast<Word>(s);
    carry = static_cast<Word>(s >> kWordBits);
  }
  return carry;
}

Word SubtractWords(Word* r, const Word* a, const Word* b, std::size_t n) {
  Word borrow = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const DoubleWord s = DoubleWord{a[i]} - b[i] - borrow;
    r[i] = static_cast<Word>(s);
    borrow = static_cast<Word>(s >> kWordBits) & 1;
  }
  return borrow;
}
#endif

// Adds carry into r[0..n); returns what is left over.
Word AddCarry(Word* r, std::size_t n, Word carry) {
  for (std::size_t i = 0; i < n && carry; ++i) {
    r[i] += carry;
    carry = r[i] < carry;
  }
  return carry;
}

Word SubtractBorrow(Word* r, std::size_t n, Word borrow) {
  for (std::size_t i = 0; i < n && borrow; ++i) {
    const Word before = r[i];
    r[i] = before - borrow;
    borrow = before < borrow;
  }
  return borrow;
}

// r[0..an) = a + b, an >= bn; returns the carry.
Word AddLonger(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn) {
  Word carry = AddWords(r, a, b, bn);
  if (r != a) std::copy(a + bn, a + an, r + bn);
  return AddCarry(r + bn, an - bn, carry);
}

Word SubtractLonger(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn) {
  Word borrow = SubtractWords(r, a, b, bn);
  if (r != a) std::copy(a + bn, a + an, r + bn);
  return SubtractBorrow(r + bn, an - bn, borrow);
}

int CompareWords(const Word* a, const Word* b, std::size_t n) {
  for (std::size_t i = n; i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

std::size_t TrimmedSize(const Word* a, std::size_t n) {
  while (n > 0 && a[n - 1] == 0) --n;
  return n;
}

// r = |a - b| over a of n words and b of m <= n words; true when a < b.
bool AbsoluteDifference(Word* r, const Word* a, std::size_t n, const Word* b, std::size_t m) {
  const std::size_t bTop = TrimmedSize(b, m);
  bool below = false;
  if (TrimmedSize(a + bTop, n - bTop) == 0) below = CompareWords(a, b, bTop) < 0;
  if (below) {
    SubtractWords(r, b, a, bTop);
    std::fill(r + bTop, r + n, Word{0});
  } else {
    SubtractLonger(r, a, n, b, m);
  }
  return below;
}

#if TESSARIN_X86_64
// Whether the processor has mulx (BMI2) and adcx/adox (ADX), asked once, at
// the first product that could use them.
bool HasCarryChains() {
  static const bool has = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
    return (ebx & (1u << 8)) != 0 && (ebx & (1u << 19)) != 0;
  }();
  return has;
}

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

Word AddMultiplyWordFast(Word* r, const Word* a, std::size_t n, Word m) {
  const std::size_t groups = n / 4;
  Word carry = groups ? AddMultiplyGroups(r, a, groups, m, 0) : 0;
  for (std::size_t i = 4 * groups; i < n; ++i) {
    const DoubleWord p = DoubleWord{a[i]} * m + r[i] + carry;
    r[i] = static_cast<Word>(p);
    carry = static_cast<Word>(p >> kWordBits);
  }
  return carry;
}
#endif

void MultiplySchoolbook(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn) {
#if TESSARIN_X86_64
  if (an >= 4 && HasCarryChains()) {
    std::fill(r, r + an, Word{0});
    for (std::size_t j = 0; j < bn; ++j) r[an + j] = AddMultiplyWordFast(r + j, a, an, b[j]);
    return;
  }
#endif
  r[an] = detail::MultiplyWord(r, a, an, b[0]);
  for (std::size_t j = 1; j < bn; ++j) r[an + j] = detail::AddMultiplyWord(r + j, a, an, b[j]);
}

// Off-diagonal products once, doubled, then the squares of the words.
void SquareSchoolbook(Word* r, const Word* a, std::size_t n) {
  std::fill(r, r + 2 * n, Word{0});
#if TESSARIN_X86_64
  const bool fast = HasCarryChains();
#endif
  for (std::size_t i = 1; i < n; ++i) {
    Word* row = r + 2 * i - 1;
#if TESSARIN_X86_64
    if (fast) {
      row[n - i] = AddMultiplyWordFast(row, a + i, n - i, a[i - 1]);
      continue;
    }
#endif
    row[n - i] = detail::AddMultiplyWord(row, a + i, n - i, a[i - 1]);
  }
  Word top = 0;  // double
  for (std::size_t i = 0; i < 2 * n; ++i) {
    const Word next = r[i] >> (kWordBits - 1);
    r[i] = (r[i] << 1) | top;
    top = next;
  }
  Word carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const DoubleWord sq = DoubleWord{a[i]} * a[i];
    DoubleWord s = DoubleWord{r[2 * i]} + static_cast<Word>(sq) + carry;
    r[2 * i] = static_cast<Word>(s);
    s = DoubleWord{r[2 * i + 1]} + static_cast<Word>(sq >> kWordBits) + (s >> kWordBits);
    r[2 * i + 1] = static_cast<Word>(s);
    carry = static_cast<Word>(s >> kWordBits);
  }
}

// Scratch words that a balanced Karatsuba product of n words needs.
std::size_t KaratsubaScratch(std::size_t n, std::size_t cutoff) {
  std::size_t words = 0;
  while (n >= cutoff) {
    const std::size_t half = n - n / 2;  // the larger half, which the recursion takes
    words += 4 * half + 1;
    n = half;
  }
  return words;
}

// Adds the middle term t (tn words) into r at word offset h, r being rn words.
void AddMiddle(Word* r, std::size_t rn, std::size_t h, const Word* t, std::size_t tn) {
  tn = std::min(TrimmedSize(t, tn), rn - h);  // the true product fits in rn words
  [[maybe_unused]] const Word carry = AddLonger(r + h, r + h, rn - h, t, tn);
  assert(carry == 0);
}

// r (2n words) = a * b, both n words. Subtractive Karatsuba: with a = a1 B + a0,
// b = b1 B + b0, the middle term is a0 b0 + a1 b1 - (a0 - a1)(b0 - b1).
void MultiplyToom3(Word* r, const Word* a, const Word* b, std::size_t n, std::size_t cutoff,
                   std::size_t toom);

void MultiplyBalanced(Word* r, const Word* a, const Word* b, std::size_t n, Word* scratch,
                      std::size_t cutoff, std::size_t toom) {
  if (n < cutoff) {
    MultiplySchoolbook(r, a, n, b, n);
    return;
  }
  if (n >= toom && n >= 5) {
    MultiplyToom3(r, a, b, n, cutoff, toom);
    return;
  }
  const std::size_t low = n - n / 2, high = n / 2;  // low >= high
  Word* middle = scratch;
  Word* da = scratch + 2 * low;
  Word* db = da + low;
  Word* next = scratch + 4 * low + 1;
  const bool negativeA = AbsoluteDifference(da, a, low, a + low, high);
  const bool negativeB = AbsoluteDifference(db, b, low, b + low, high);
  MultiplyBalanced(middle, da, db, low, next, cutoff, toom);
  MultiplyBalanced(r, a, b, low, next, cutoff, toom);
  MultiplyBalanced(r + 2 * low, a + low, b + low, high, next, cutoff, toom);
  Word* t = da;  // 2 low + 1 words; da and db are spent
  t[2 * low] = AddLonger(t, r, 2 * low, r + 2 * low, 2 * high);
  if (negativeA == negativeB) {
    SubtractLonger(t, t, 2 * low + 1, middle, 2 * low);
  } else {
    AddLonger(t, t, 2 * low + 1, middle, 2 * low);
  }
  AddMiddle(r, 2 * n, low, t, 2 * low + 1);
}

Word ShiftLeftOne(Word* x, std::size_t n) {
  Word top = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Word next = x[i] >> (kWordBits - 1);
    x[i] = (x[i] << 1) | top;
    top = next;
  }
  return top;
}

void ShiftRightOne(Word* x, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) x[i] = (x[i] >> 1) | (i + 1 < n ? x[i + 1] << 63 : 0);
}

// The three-piece operand x = x0 + x1 B + x2 B^2 (pieces of k, k and s words)
// at 1, -1 and 2, each in k + 1 words; returns whether x(-1) is negative,
// its magnitude being stored.
bool EvaluateToom3(const Word* x, std::size_t k, std::size_t s, Word* at1, Word* atMinus1,
                   Word* at2) {
  const Word* x0 = x;
  const Word* x1 = x + k;
  const Word* x2 = x + 2 * k;
  Word* sum = at2;  // x0 + x2, until at2 is built
  sum[k] = AddLonger(sum, x0, k, x2, s);
  AddLonger(at1, sum, k + 1, x1, k);
  const bool negative = AbsoluteDifference(atMinus1, sum, k + 1, x1, k);
  std::fill(at2, at2 + k + 1, Word{0});
  std::copy(x2, x2 + s, at2);
  ShiftLeftOne(at2, k + 1);  // 2 x2
  AddLonger(at2, at2, k + 1, x1, k);
  ShiftLeftOne(at2, k + 1);  // 4 x2 + 2 x1
  AddLonger(at2, at2, k + 1, x0, k);
  return negative;
}

// Toom-3: five products of k + 1 words in place of nine of n / 3, at the
// points 0, 1, -1, 2 and infinity, and Bodrato's interpolation, whose every
// intermediate is a non-negative combination of the product's coefficients.
void MultiplyToom3(Word* r, const Word* a, const Word* b, std::size_t n, std::size_t cutoff,
                   std::size_t toom) {
  const std::size_t k = (n + 2) / 3, s = n - 2 * k, e = k + 1;
  if (s == 0) {  // too small to cut in three: one Karatsuba step
    std::vector<Word> scratch(KaratsubaScratch(n, cutoff) + 4 * n + 8);
    MultiplyBalanced(r, a, b, n, scratch.data(), cutoff, n + 1);
    return;
  }
  std::vector<Word> work(12 * e + KaratsubaScratch(e, cutoff) + 8);
  Word* a1 = work.data();
  Word* am1 = a1 + e;
  Word* a2 = am1 + e;
  Word* b1 = a2 + e;
  Word* bm1 = b1 + e;
  Word* b2 = bm1 + e;
  Word* v1 = b2 + e;  // 2e words each
  Word* vm1 = v1 + 2 * e;
  Word* v2 = vm1 + 2 * e;
  Word* scratch = v2 + 2 * e;
  const bool negative = EvaluateToom3(a, k, s, a1, am1, a2) != EvaluateToom3(b, k, s, b1, bm1, b2);
  MultiplyBalanced(v1, a1, b1, e, scratch, cutoff, toom);
  MultiplyBalanced(vm1, am1, bm1, e, scratch, cutoff, toom);
  MultiplyBalanced(v2, a2, b2, e, scratch, cutoff, toom);
  MultiplyBalanced(r, a, b, k, scratch, cutoff, toom);                          // v0
  MultiplyBalanced(r + 4 * k, a + 2 * k, b + 2 * k, s, scratch, cutoff, toom);  // vinf
  std::fill(r + 2 * k, r + 4 * k, Word{0});
  const Word* v0 = r;
  const Word* vinf = r + 4 * k;
  const std::size_t w = 2 * e;
  // With c0..c4 the coefficients: v2 = (v2 - vm1) / 3 = c1 + c2 + 3 c3 + 5 c4.
  if (negative) {
    AddWords(v2, v2, vm1, w);
  } else {
    SubtractWords(v2, v2, vm1, w);
  }
  detail::DivideWords(v2, v2, w, MakeWordDivisor(3));
  // vm1 = (v1 - vm1) / 2 = c1 + c3.
  if (negative) {
    AddWords(vm1, v1, vm1, w);
  } else {
    SubtractWords(vm1, v1, vm1, w);
  }
  ShiftRightOne(vm1, w);
  SubtractLonger(v1, v1, w, v0, 2 * k);  // c1 + c2 + c3 + c4
  SubtractWords(v2, v2, v1, w);          // 2 c3 + 4 c4
  ShiftRightOne(v2, w);
  SubtractWords(v1, v1, vm1, w);  // c2 + c4
  SubtractLonger(v2, v2, w, vinf, 2 * s);
  SubtractLonger(v2, v2, w, vinf, 2 * s);  // c3
  SubtractLonger(v1, v1, w, vinf, 2 * s);  // c2
  SubtractWords(vm1, vm1, v2, w);          // c1
  AddMiddle(r, 2 * n, k, vm1, w);
  AddMiddle(r, 2 * n, 2 * k, v1, w);
  AddMiddle(r, 2 * n, 3 * k, v2, w);
}

void SquareBalanced(Word* r, const Word* a, std::size_t n, Word* scratch, std::size_t cutoff) {
  if (n < cutoff) {
    SquareSchoolbook(r, a, n);
    return;
  }
  const std::size_t low = n - n / 2, high = n / 2;
  Word* middle = scratch;
  Word* da = scratch + 2 * low;
  Word* next = scratch + 4 * low + 1;
  AbsoluteDifference(da, a, low, a + low, high);
  SquareBalanced(middle, da, low, next, cutoff);
  SquareBalanced(r, a, low, next, cutoff);
  SquareBalanced(r + 2 * low, a + low, high, next, cutoff);
  Word* t = da;
  t[2 * low] = AddLonger(t, r, 2 * low, r + 2 * low, 2 * high);
  SubtractLonger(t, t, 2 * low + 1, middle, 2 * low);
  AddMiddle(r, 2 * n, low, t, 2 * low + 1);
}

// r (an + bn words) = a * b for an >= bn > an - an / 2: Karatsuba with both
// split at h = an - an / 2, so that only the high part of b is short. scratch
// holds KaratsubaScratch(an) words.
void MultiplyNearlyBalanced(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                            Word* scratch, const MultiplyCutoffs& cutoffs, std::size_t cutoff) {
  const std::size_t toom = cutoffs.toom3;
  const std::size_t h = an - an / 2, aHigh = an - h, bHigh = bn - h;
  Word* middle = scratch;
  Word* da = scratch + 2 * h;
  Word* db = da + h;
  Word* next = scratch + 4 * h + 1;
  const bool negativeA = AbsoluteDifference(da, a, h, a + h, aHigh);
  const bool negativeB = AbsoluteDifference(db, b, h, b + h, bHigh);
  MultiplyBalanced(middle, da, db, h, next, cutoff, toom);
  MultiplyBalanced(r, a, b, h, next, cutoff, toom);
  detail::MultiplyWords(r + 2 * h, a + h, aHigh, b + h, bHigh, cutoffs);
  Word* t = da;
  t[2 * h] = AddLonger(t, r, 2 * h, r + 2 * h, aHigh + bHigh);
  if (negativeA == negativeB) {
    SubtractLonger(t, t, 2 * h + 1, middle, 2 * h);
  } else {
    AddLonger(t, t, 2 * h + 1, middle, 2 * h);
  }
  AddMiddle(r, an + bn, h, t, 2 * h + 1);
}

// r (an + bn) = a * b for an >= bn, by balanced blocks of bn words of a.
// scratch holds KaratsubaScratch(bn) + 2 bn words.
void MultiplyUnbalanced(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                        Word* scratch, const MultiplyCutoffs& cutoffs, std::size_t cutoff) {
  const std::size_t toom = cutoffs.toom3;
  if (bn < cutoff) {
    MultiplySchoolbook(r, a, an, b, bn);
    return;
  }
  MultiplyBalanced(r, a, b, bn, scratch, cutoff, toom);
  Word* block = scratch + KaratsubaScratch(bn, cutoff);
  std::size_t offset = bn;
  for (; offset + bn <= an; offset += bn) {
    MultiplyBalanced(block, a + offset, b, bn, block + 2 * bn, cutoff, toom);
    std::copy(block + bn, block + 2 * bn, r + offset + bn);
    AddLonger(r + offset, r + offset, 2 * bn, block, bn);
  }
  if (offset < an) {
    const std::size_t rest = an - offset;  // 0 < rest < bn
    std::vector<Word> tail(bn + rest);
    detail::MultiplyWords(tail.data(), b, bn, a + offset, rest, cutoffs);
    std::copy(tail.begin() + bn, tail.end(), r + offset + bn);
    AddLonger(r + offset, r + offset, bn + rest, tail.data(), bn);
  }
}

void SetWords(Natural& x, std::vector<Word>&& words) {
  x.words = std::move(words);
  Trim(x);
}

// Quotient and remainder by bitwise long division, for the reciprocal's base
// case: x = floor((2^(128 n) - 1) / a), a of n <= 2 words with its top bit set.
void ReciprocalBitwise(Word* x, const Word* a, std::size_t n) {
  const DoubleWord divisor = n == 1 ? DoubleWord{a[0]} : (DoubleWord{a[1]} << kWordBits) | a[0];
  const int bits = 128 * static_cast<int>(n);
  DoubleWord remainder = 0;
  std::fill(x, x + n + 1, Word{0});
  for (int i = bits - 1; i >= 0; --i) {
    const bool overflow = (remainder >> 127) != 0;
    remainder = (remainder << 1) | 1;
    if (overflow || remainder >= divisor) {
      remainder -= divisor;
      x[i / kWordBits] |= Word{1} << (i % kWordBits);
    }
  }
}

// r (h words) = x (n words) mod (2^(64 h) - 1), folding h words at a time
// with the carries brought round to the bottom; may leave 2^(64 h) - 1.
void Fold(Word* r, std::size_t h, const Word* x, std::size_t n) {
  std::fill(r, r + h, Word{0});
  Word carry = 0;
  for (std::size_t at = 0; at < n; at += h) {
    carry += AddLonger(r, r, h, x + at, std::min(h, n - at));
  }
  while (carry) carry = AddCarry(r, h, carry);
}

// r (h + 1 words) = x (2h words) mod (2^(64 h) + 1), in [0, 2^(64 h)]: the low
// half less the high half.
void FoldNegative(Word* r, std::size_t h, const Word* x) {
  r[h] = 0;
  if (SubtractWords(r, x, x + h, h)) AddCarry(r, h + 1, 1);  // w - B + (B + 1)
}

// Rounds m up so that the wrapped product can halve it a few times.
std::size_t WrappedSize(std::size_t m, std::size_t split) {
  std::size_t step = 1;
  for (std::size_t size = m; size >= split && step < 8; size /= 2) step *= 2;
  return (m + step - 1) / step * step;
}

// One Barrett step: y (2n words, y < d 2^(64 n)) is replaced by its remainder
// (low n words) and q (n words) receives the quotient.
// The estimate is at most a few below the quotient; the bound keeps a fault
// elsewhere in the engine from turning into an endless loop.
void CorrectBarrett(Word* y, Word* q, const Word* dn, std::size_t n) {
  for (int step = 0; TrimmedSize(y + n, n) != 0 || CompareWords(y, dn, n) >= 0; ++step) {
    assert(step < 6);
    if (step == 6) break;
    SubtractLonger(y, y, 2 * n, dn, n);
    AddCarry(q, n, 1);
  }
}

void BarrettStep(Word* y, Word* q, const BigDivisor& d, std::vector<Word>& work) {
  const std::size_t n = d.normalized.size();
  const Word* dn = d.normalized.data();
  // The remainder is below 4d < 2^(64 (n + 1)), so y - q d is known from its
  // value mod 2^(64 m) - 1 for m > n: a wrapped product, about half the cost.
  const std::size_t m = WrappedSize(n + 1, d.cutoffs.wrapSplit);
  work.assign(2 * n + 2 + 4 * m, 0);
  Word* estimate = work.data();
  if (n + 1 < d.cutoffs.wrapSplit) {  // small: the whole product costs less than the folds
    Word* whole = estimate + 2 * n + 2;
    detail::MultiplyWords(estimate, y + n - 1, n + 1, d.reciprocal.data(), n + 1, d.cutoffs);
    std::copy(estimate + n + 1, estimate + 2 * n + 1, q);
    detail::MultiplyWords(whole, q, n, dn, n, d.cutoffs);
    [[maybe_unused]] const Word borrow = SubtractWords(y, y, whole, 2 * n);
    assert(borrow == 0 && "quotient estimate above the quotient");
    CorrectBarrett(y, q, dn, n);
    return;
  }
  Word* qm = estimate + 2 * n + 2;
  Word* dm = qm + m;
  Word* product = dm + m;
  Word* folded = product + m;
  detail::MultiplyWords(estimate, y + n - 1, n + 1, d.reciprocal.data(), n + 1, d.cutoffs);
  std::copy(estimate + n + 1, estimate + 2 * n + 1, q);
  std::copy(q, q + n, qm);
  std::copy(dn, dn + n, dm);
  detail::MultiplyWrapped(product, qm, dm, m, d.cutoffs);
  Fold(folded, m, y, 2 * n);
  if (SubtractWords(folded, folded, product, m)) SubtractBorrow(folded, m, 1);  // + B - 1
  if (std::all_of(folded, folded + m, [](Word w) { return w == ~Word{0}; })) {
    std::fill(folded, folded + m, Word{0});  // 2^(64 m) - 1, the other form of 0
  }
  std::fill(y, y + 2 * n, Word{0});
  std::copy(folded, folded + n + 1, y);
  CorrectBarrett(y, q, dn, n);
}

}  // namespace

namespace detail {
inline Word DivideStep(Word u1, Word u0, Word d, Word v, Word& remainder);
}  // namespace detail

namespace {

bool UsesLongDivision(std::size_t n, const MultiplyCutoffs& cutoffs) {
  return n >= 2 && n < cutoffs.barrett;
}

// r += a * m over n words by the fastest kernel at hand; returns the carry.
Word AddMultiplyRow(Word* r, const Word* a, std::size_t n, Word m) {
#if TESSARIN_X86_64
  if (n >= 4 && HasCarryChains()) return AddMultiplyWordFast(r, a, n, m);
#endif
  return detail::AddMultiplyWord(r, a, n, m);
}

// Long division of u (size words, size >= n >= 2) by the normalised divisor
// of d: q (size - n + 1 words) gets the quotient, the low n words of u the
// remainder. Each quotient word is estimated from the top two words of the
// partial remainder and the top two of the divisor, which leaves it at most
// two too large, and u - q d comes from one multiply-add row by the
// complement: u - q d = u + q (B^n - 1 - d) + q - q B^n.
void LongDivide(Word* u, std::size_t size, Word* q, const BigDivisor& d) {
  const std::size_t n = d.normalized.size();
  const Word d1 = d.normalized[n - 1], d0 = d.normalized[n - 2];
  Word high = 0;  // the word above the window, zero at the start
  for (std::size_t j = size - n + 1; j-- > 0;) {
    Word* w = u + j;  // the window is high : w[n-1] ... w[0]
    Word estimate;
    if (high >= d1) {
      estimate = ~Word{0};
    } else {
      Word rest;
      estimate = detail::DivideStep(high, w[n - 1], d1, d.top.reciprocal, rest);
      // Knuth's test with the second divisor word: at most two steps down.
      while (DoubleWord{estimate} * d0 > ((DoubleWord{rest} << kWordBits) | w[n - 2])) {
        --estimate;
        rest += d1;
        if (rest < d1) break;  // rest no longer fits a word: the test holds
      }
    }
    Word top = high + AddMultiplyRow(w, d.complement.data(), n, estimate);
    top += AddCarry(w, n, estimate);
    top -= estimate;
    for (int step = 0; top != 0; ++step) {  // negative: the estimate was too large
      assert(step < 2);
      top += AddWords(w, w, d.normalized.data(), n);
      --estimate;
    }
    q[j] = estimate;
    high = w[n - 1];  // the top of the next window
  }
}

}  // namespace

namespace {

// remainder = the n normalised words rest shifted back, above the dividend's
// low zeroWords words.
void SetRemainder(const std::vector<Word>& a, const BigDivisor& d, const Word* rest,
                  Natural& remainder) {
  const std::size_t n = d.normalized.size();
  const std::size_t z = d.zeroWords;
  std::vector<Word> r(z + n + 1, 0);
  std::copy(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(z), r.begin());
  for (std::size_t i = 0; i < n; ++i) {
    const Word word = rest[i];
    r[z + i] |= d.shift ? word >> d.shift : word;
    if (d.shift && i > 0) r[z + i - 1] |= word << (64 - d.shift);
  }
  SetWords(remainder, std::move(r));
}

}  // namespace

void Trim(Natural& x) {
  x.words.resize(TrimmedSize(x.words.data(), x.words.size()));
}

bool IsZero(const Natural& x) {
  return x.words.empty();
}

int Compare(const Natural& a, const Natural& b) {
  if (a.words.size() != b.words.size()) return a.words.size() < b.words.size() ? -1 : 1;
  return CompareWords(a.words.data(), b.words.data(), a.words.size());
}

void MultiplyAddWord(Natural& x, Word factor, Word addend) {
  auto& w = x.words;
  Word top = detail::MultiplyWord(w.data(), w.data(), w.size(), factor);
  top += AddCarry(w.data(), w.size(), addend);  // x * factor + addend fits one word more
  w.push_back(top);
  Trim(x);
}

WordDivisor MakeWordDivisor(Word divisor) {
  assert(divisor != 0);
  WordDivisor d;
  d.divisor = divisor;
  d.shift = std::countl_zero(divisor);
  d.normalized = divisor << d.shift;
  d.reciprocal = static_cast<Word>(~DoubleWord{0} / d.normalized);  // less 2^64: the low word
  return d;
}

Word DivideByWord(Natural& x, const WordDivisor& d) {
  const Word remainder = detail::DivideWords(x.words.data(), x.words.data(), x.words.size(), d);
  Trim(x);
  return remainder;
}

void Multiply(const Natural& a, const Natural& b, Natural& product,
              const MultiplyCutoffs& cutoffs) {
  if (IsZero(a) || IsZero(b)) {
    product.words.clear();
    return;
  }
  const Natural& longer = a.words.size() >= b.words.size() ? a : b;
  const Natural& shorter = &longer == &a ? b : a;
  std::vector<Word> words(a.words.size() + b.words.size());
  detail::MultiplyWords(words.data(), longer.words.data(), longer.words.size(),
                        shorter.words.data(), shorter.words.size(), cutoffs);
  SetWords(product, std::move(words));
}

void Square(const Natural& a, Natural& square, const MultiplyCutoffs& cutoffs) {
  if (IsZero(a)) {
    square.words.clear();
    return;
  }
  std::vector<Word> words(2 * a.words.size());
  detail::SquareWords(words.data(), a.words.data(), a.words.size(), cutoffs);
  SetWords(square, std::move(words));
}

void Add(const Natural& a, const Natural& b, Natural& sum) {
  const Natural& longer = a.words.size() >= b.words.size() ? a : b;
  const Natural& shorter = &longer == &a ? b : a;
  std::vector<Word> words(longer.words.size() + 1);
  words.back() = AddLonger(words.data(), longer.words.data(), longer.words.size(),
                           shorter.words.data(), shorter.words.size());
  SetWords(sum, std::move(words));
}

void Subtract(const Natural& a, const Natural& b, Natural& difference) {
  assert(Compare(a, b) >= 0);
  std::vector<Word> words(a.words.size());
  SubtractLonger(words.data(), a.words.data(), a.words.size(), b.words.data(), b.words.size());
  SetWords(difference, std::move(words));
}

BigDivisor MakeBigDivisor(const Natural& divisor, const MultiplyCutoffs& cutoffs) {
  assert(!IsZero(divisor));
  BigDivisor d;
  d.cutoffs = cutoffs;
  const auto& w = divisor.words;
  while (w[d.zeroWords] == 0) ++d.zeroWords;
  const std::size_t n = w.size() - d.zeroWords;
  d.shift = std::countl_zero(w.back());
  d.normalized.assign(w.begin() + static_cast<std::ptrdiff_t>(d.zeroWords), w.end());
  if (d.shift) {
    for (std::size_t i = n; i-- > 1;) {
      d.normalized[i] = (d.normalized[i] << d.shift) | (d.normalized[i - 1] >> (64 - d.shift));
    }
    d.normalized[0] <<= d.shift;
  }
  if (UsesLongDivision(n, cutoffs)) {
    d.complement.resize(n);
    std::transform(d.normalized.begin(), d.normalized.end(), d.complement.begin(),
                   [](Word word) { return ~word; });
    d.top = MakeWordDivisor(d.normalized.back());
    return d;
  }
  d.reciprocal.resize(n + 1);
  detail::Reciprocal(d.reciprocal.data(), d.normalized.data(), n, cutoffs);
  return d;
}

void Divide(const Natural& dividend, const BigDivisor& d, Natural& quotient, Natural& remainder) {
  const std::size_t n = d.normalized.size();
  const std::size_t z = d.zeroWords;
  const auto& a = dividend.words;
  if (a.size() < z + n) {  // below the divisor's size: no quotient
    remainder.words = a;
    quotient.words.clear();
    return;
  }
  // Shift the part above the zero words as the divisor was shifted.
  const std::size_t m = a.size() - z;
  std::vector<Word> y(m + 1);
  for (std::size_t i = 0; i < m; ++i) {
    const Word word = a[z + i];
    y[i] |= d.shift ? word << d.shift : word;
    if (d.shift) y[i + 1] = word >> (64 - d.shift);
  }
  std::size_t top = TrimmedSize(y.data(), m + 1);
  if (!d.complement.empty()) {
    std::vector<Word> q(top >= n ? top - n + 1 : 0, 0);
    if (top >= n) LongDivide(y.data(), top, q.data(), d);
    y.resize(n);  // the remainder, or the dividend itself when shorter
    SetRemainder(a, d, y.data(), remainder);
    SetWords(quotient, std::move(q));
    return;
  }
  // Blocks of n words from the bottom; each step divides 2n words < d 2^(64 n).
  const std::size_t blocks = std::max<std::size_t>((top + n - 1) / n, 1);
  std::vector<Word> q(blocks * n, 0);
  std::vector<Word> window(2 * n, 0);
  std::vector<Word> work;
  std::size_t block = blocks - 1;
  std::copy(y.begin() + static_cast<std::ptrdiff_t>(block * n), y.begin() + top,
            window.begin() + static_cast<std::ptrdiff_t>(n));
  if (CompareWords(window.data() + n, d.normalized.data(), n) < 0) {
    // The top block is below the divisor: it is the first partial remainder.
    std::copy(window.begin() + static_cast<std::ptrdiff_t>(n), window.end(), window.begin());
  } else {
    std::fill(window.begin(), window.end(), Word{0});
    ++block;  // the top block gets a step of its own, with a zero remainder above it
  }
  while (block-- > 0) {
    std::copy(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(n),
              window.begin() + static_cast<std::ptrdiff_t>(n));
    std::copy(y.begin() + static_cast<std::ptrdiff_t>(block * n),
              y.begin() + static_cast<std::ptrdiff_t>(std::min(block * n + n, m + 1)),
              window.begin());
    if (block * n + n > m + 1) {
      std::fill(window.begin() + static_cast<std::ptrdiff_t>(m + 1 - block * n),
                window.begin() + static_cast<std::ptrdiff_t>(n), Word{0});
    }
    BarrettStep(window.data(), q.data() + block * n, d, work);
  }
  SetRemainder(a, d, window.data(), remainder);
  SetWords(quotient, std::move(q));
}

void DivideShortQuotient(const Natural& dividend, const Natural& divisor, Natural& quotient,
                         Natural& remainder, const MultiplyCutoffs& cutoffs) {
  const std::size_t n = divisor.words.size();
  const std::size_t size = dividend.words.size();
  const std::size_t m = size >= n ? size - n + 1 : 0;  // quotient words, at most
  if (m + 2 >= n) {
    Divide(dividend, MakeBigDivisor(divisor, cutoffs), quotient, remainder);
    return;
  }
  // With t low words dropped from both, the quotient q' of the tops is q or
  // q + 1: q <= q' since d >= d' 2^(64 t), and q' < q + 2 since the top of d
  // has m + 2 words while q < 2^(64 m).
  const auto t = static_cast<std::ptrdiff_t>(n - (m + 2));
  const Natural divisorTop{{divisor.words.begin() + t, divisor.words.end()}};
  const Natural dividendTop{{dividend.words.begin() + t, dividend.words.end()}};
  Natural estimate, rest;
  Divide(dividendTop, MakeBigDivisor(divisorTop, cutoffs), estimate, rest);
  if (n + 1 < cutoffs.wrapSplit || 3 * m < n) {  // the product of q' and d is the cheaper
    Natural product;
    Multiply(estimate, divisor, product, cutoffs);
    if (Compare(product, dividend) > 0) {
      Subtract(estimate, Natural{{1}}, estimate);
      Subtract(product, divisor, product);
    }
    Subtract(dividend, product, remainder);
    quotient = std::move(estimate);
    return;
  }
  // a - q' d lies in [-d, d): its value mod 2^(64 wrap) - 1 for wrap > n tells it,
  // a negative one by the words it has at n and above.
  const std::size_t wrap = WrappedSize(n + 1, cutoffs.wrapSplit);
  std::vector<Word> work(4 * wrap + 1, 0);
  Word* qm = work.data();
  Word* dm = qm + wrap;
  Word* product = dm + wrap;
  Word* folded = product + wrap;  // wrap + 1
  std::copy(estimate.words.begin(), estimate.words.end(), qm);
  std::copy(divisor.words.begin(), divisor.words.end(), dm);
  detail::MultiplyWrapped(product, qm, dm, wrap, cutoffs);
  Fold(folded, wrap, dividend.words.data(), size);
  if (SubtractWords(folded, folded, product, wrap)) SubtractBorrow(folded, wrap, 1);  // + B - 1
  if (std::all_of(folded, folded + wrap, [](Word w) { return w == ~Word{0}; })) {
    std::fill(folded, folded + wrap, Word{0});  // 2^(64 wrap) - 1, the other form of 0
  } else if (TrimmedSize(folded + n, wrap - n) != 0) {
    // a - q' d + 2^(64 wrap) - 1: q' was one too many; add d back, take 2^(64 wrap) - 1.
    Subtract(estimate, Natural{{1}}, estimate);
    folded[wrap] = AddLonger(folded, folded, wrap, divisor.words.data(), n);
    AddCarry(folded, wrap + 1, 1);
    folded[wrap] = 0;
  }
  remainder.words.assign(folded, folded + n);
  Trim(remainder);
  quotient = std::move(estimate);
}

namespace detail {

Word MultiplyWord(Word* r, const Word* a, std::size_t n, Word m) {
  Word carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const DoubleWord p = DoubleWord{a[i]} * m + carry;
    r[i] = static_cast<Word>(p);
    carry = static_cast<Word>(p >> kWordBits);
  }
  return carry;
}

Word AddMultiplyWord(Word* r, const Word* a, std::size_t n, Word m) {
  Word carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const DoubleWord p = DoubleWord{a[i]} * m + r[i] + carry;
    r[i] = static_cast<Word>(p);
    carry = static_cast<Word>(p >> kWordBits);
  }
  return carry;
}

// One Moeller-Granlund 2-by-1 step: (u1 u0) / d for u1 < d, d normalised.
inline Word DivideStep(Word u1, Word u0, Word d, Word v, Word& remainder) {
  const DoubleWord q = DoubleWord{v} * u1 + ((DoubleWord{u1} << kWordBits) | u0);
  Word q1 = static_cast<Word>(q >> kWordBits) + 1;
  const Word q0 = static_cast<Word>(q);
  Word r = u0 - q1 * d;
  if (r > q0) {
    --q1;
    r += d;
  }
  if (r >= d) [[unlikely]] {
    ++q1;
    r -= d;
  }
  remainder = r;
  return q1;
}

Word DivideWords(Word* q, const Word* x, std::size_t n, const WordDivisor& d) {
  if (n == 0) return 0;
  const int s = d.shift;
  Word r = 0;
  if (s == 0) {
    for (std::size_t i = n; i-- > 0;) q[i] = DivideStep(r, x[i], d.normalized, d.reciprocal, r);
    return r;
  }
  // Divide x << s by the normalised divisor, shifting the words in as they come.
  r = x[n - 1] >> (64 - s);
  for (std::size_t i = n; i-- > 0;) {
    const Word u0 = (x[i] << s) | (i > 0 ? x[i - 1] >> (64 - s) : 0);
    q[i] = DivideStep(r, u0, d.normalized, d.reciprocal, r);
  }
  return r >> s;
}

void MultiplyWords(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                   const MultiplyCutoffs& cutoffs) {
  assert(an >= bn && bn >= 1);
  const std::size_t cutoff = std::max(cutoffs.karatsuba, kMinCutoff);
  if (bn < cutoff) {
    MultiplySchoolbook(r, a, an, b, bn);
    return;
  }
  if (an == bn) {
    std::vector<Word> scratch(KaratsubaScratch(bn, cutoff));
    MultiplyBalanced(r, a, b, bn, scratch.data(), cutoff, cutoffs.toom3);
  } else if (bn > an - an / 2) {
    std::vector<Word> scratch(KaratsubaScratch(an, cutoff));
    MultiplyNearlyBalanced(r, a, an, b, bn, scratch.data(), cutoffs, cutoff);
  } else {
    std::vector<Word> scratch(KaratsubaScratch(bn, cutoff) + 2 * bn + KaratsubaScratch(bn, cutoff));
    MultiplyUnbalanced(r, a, an, b, bn, scratch.data(), cutoffs, cutoff);
  }
}

void SquareWords(Word* r, const Word* a, std::size_t n, const MultiplyCutoffs& cutoffs) {
  const std::size_t cutoff = std::max(cutoffs.squareKaratsuba, kMinCutoff);
  if (n < cutoff) {
    SquareSchoolbook(r, a, n);
    return;
  }
  std::vector<Word> scratch(KaratsubaScratch(n, cutoff));
  SquareBalanced(r, a, n, scratch.data(), cutoff);
}

// Halving by the Chinese remainder theorem: 2^(128 h) - 1 is (B - 1)(B + 1)
// for B = 2^(64 h). Mod B - 1 the halves of each operand add up and the
// product recurses; mod B + 1 they subtract, and one product of h + 1 words
// folds back. With c1 and c2 those residues, x = c2 + (B + 1) y for
// y = (c1 - c2) / 2 mod (B - 1).
void MultiplyWrapped(Word* r, const Word* a, const Word* b, std::size_t m,
                     const MultiplyCutoffs& cutoffs) {
  if (m % 2 != 0 || m < std::max<std::size_t>(cutoffs.wrapSplit, 2)) {
    std::vector<Word> full(2 * m);
    MultiplyWords(full.data(), a, m, b, m, cutoffs);
    Fold(r, m, full.data(), 2 * m);
    return;
  }
  const std::size_t h = m / 2;
  std::vector<Word> work(2 * h + 3 * (h + 1) + 2 * h + 2 + 2 * h + 1);
  Word* a1 = work.data();
  Word* b1 = a1 + h;
  Word* a2 = b1 + h;
  Word* b2 = a2 + h + 1;
  Word* c2 = b2 + h + 1;
  Word* p = c2 + h + 1;     // 2h + 2
  Word* x = p + 2 * h + 2;  // 2h + 1
  std::vector<Word> c1(h);
  Fold(a1, h, a, m);
  Fold(b1, h, b, m);
  MultiplyWrapped(c1.data(), a1, b1, h, cutoffs);
  FoldNegative(a2, h, a);
  FoldNegative(b2, h, b);
  MultiplyWords(p, a2, h + 1, b2, h + 1, cutoffs);  // at most B^2: p[2h + 1] = 0
  // c2 = p0 - p1 + p2 mod (B + 1), brought into [0, B].
  FoldNegative(c2, h, p);
  AddCarry(c2, h + 1, p[2 * h]);
  if (c2[h] > 1 || (c2[h] == 1 && TrimmedSize(c2, h) != 0)) {
    --c2[h];
    SubtractBorrow(c2, h + 1, 1);
  }
  // y = (c1 - c2) / 2 mod (B - 1), with c2 mod (B - 1) = its low words + c2[h].
  Word* y = a1;  // a1 and b1 are spent
  Fold(y, h, c2, h + 1);
  if (SubtractWords(y, c1.data(), y, h)) SubtractBorrow(y, h, 1);  // + B - 1
  const bool odd = (y[0] & 1) != 0;
  if (odd) y[0] -= 1;  // (y + B - 1) / 2 = (y - 1) / 2 + B / 2
  for (std::size_t i = 0; i < h; ++i) {
    y[i] = (y[i] >> 1) | (i + 1 < h ? y[i + 1] << (kWordBits - 1) : 0);
  }
  if (odd) y[h - 1] |= Word{1} << (kWordBits - 1);
  // x = c2 + y + y B, then mod 2^(64 m) - 1.
  std::fill(x, x + 2 * h + 1, Word{0});
  std::copy(c2, c2 + h + 1, x);
  AddLonger(x, x, 2 * h + 1, y, h);
  AddLonger(x + h, x + h, h + 1, y, h);
  Fold(r, m, x, 2 * h + 1);
}

// Brent and Zimmermann's ApproximateReciprocal: from the reciprocal xh of the
// top h words, one Newton step gives a * x < 2^(128 n) <= a * (x + 2).
void Reciprocal(Word* x, const Word* a, std::size_t n, const MultiplyCutoffs& cutoffs) {
  if (n <= 2) {
    ReciprocalBitwise(x, a, n);
    return;
  }
  const std::size_t low = (n - 1) / 2, high = n - low;
  std::vector<Word> xh(high + 1);
  Reciprocal(xh.data(), a + low, high, cutoffs);
  // t = a * xh, brought below 2^(64 (n + high)).
  std::vector<Word> t(n + high + 1);
  MultiplyWords(t.data(), a, n, xh.data(), TrimmedSize(xh.data(), high + 1), cutoffs);
  for (int step = 0; t[n + high] != 0 && step < 4; ++step) {  // at most twice
    SubtractBorrow(xh.data(), high + 1, 1);
    SubtractLonger(t.data(), t.data(), n + high + 1, a, n);
  }
  // t = 2^(64 (n + high)) - t, which is below 2a; keep its words from low up.
  for (std::size_t i = 0; i < n + high; ++i) t[i] = ~t[i];
  AddCarry(t.data(), n + high, 1);
  const Word* tm = t.data() + low;  // high + 1 words suffice
  std::vector<Word> u(2 * high + 2);
  MultiplyWords(u.data(), xh.data(), high + 1, tm, high + 1, cutoffs);
  std::fill(x, x + n + 1, Word{0});
  std::copy(xh.begin(), xh.end(), x + low);
  AddLonger(x, x, n + 1, u.data() + 2 * high - low, low + 2);
}

}  // namespace detail

}  // namespace tessarin
