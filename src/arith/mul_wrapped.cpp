// Products mod 2^(64 m) - 1, where a remainder known to be small is all that
// is wanted: halved by the Chinese remainder theorem while m is even and
// large, a whole product folded below that.
#include <algorithm>
#include <vector>

#include "arith/divide_internal.h"
#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

void Fold(Word* r, std::size_t h, const Word* x, std::size_t n) {
  std::fill(r, r + h, Word{0});
  Word carry = 0;
  for (std::size_t at = 0; at < n; at += h) {
    carry += AddLonger(r, r, h, x + at, std::min(h, n - at));
  }
  // B = 2^(64 h) is 1 mod B - 1: the carry goes round to the bottom. Once it
  // is in, what comes out is at most 1, and a 1 that comes out leaves r zero,
  // so the second time round ends it: at most three rounds.
  for (int step = 1; carry; ++step) {
    CheckStep(step, 3);
    carry = AddCarry(r, h, carry);
  }
}

void FoldNegative(Word* r, std::size_t h, const Word* x) {
  r[h] = 0;
  if (SubtractWords(r, x, x + h, h)) AddCarry(r, h + 1, 1);  // w - B + (B + 1)
}

std::size_t WrappedSize(std::size_t m, std::size_t split) {
  std::size_t step = 1;
  for (std::size_t size = m; size >= split && step < 8; size /= 2) step *= 2;
  return (m + step - 1) / step * step;
}

namespace {

bool Halves(std::size_t m, const EngineCutoffs& cutoffs) {
  return m % 2 == 0 && m >= std::max<std::size_t>(cutoffs.wrapSplit, 2);
}

// A halving step's own words: the halves' residues, the product mod B + 1
// and its recombination, and c1.
std::size_t HalvingWords(std::size_t h) {
  return 2 * h + 3 * (h + 1) + 2 * h + 2 + 2 * h + 1 + h;
}

}  // namespace

std::size_t WrappedScratch(std::size_t m, const EngineCutoffs& cutoffs) {
  const EngineCutoffs usable = Usable(cutoffs);
  if (!Halves(m, cutoffs)) return 2 * m + ProductScratch(m, m, usable);
  const std::size_t h = m / 2;
  return HalvingWords(h) +
         std::max(WrappedScratch(h, cutoffs), ProductScratch(h + 1, h + 1, usable));
}

// Halving: 2^(128 h) - 1 is (B - 1)(B + 1) for B = 2^(64 h). Mod B - 1 the
// halves of each operand add up and the product recurses; mod B + 1 they
// subtract, and one product of h + 1 words folds back. With c1 and c2 those
// residues, x = c2 + (B + 1) y for y = (c1 - c2) / 2 mod (B - 1).
void MultiplyWrapped(Word* r, const Word* a, const Word* b, std::size_t m, Word* scratch,
                     const EngineCutoffs& cutoffs) {
  if (!Halves(m, cutoffs)) {
    Word* full = scratch;  // 2m words, the product's scratch after them
    MultiplyWords(full, a, m, b, m, full + 2 * m, cutoffs);
    Fold(r, m, full, 2 * m);
    return;
  }
  const std::size_t h = m / 2;
  Word* a1 = scratch;
  Word* b1 = a1 + h;
  Word* a2 = b1 + h;
  Word* b2 = a2 + h + 1;
  Word* c2 = b2 + h + 1;
  Word* p = c2 + h + 1;     // 2h + 2
  Word* x = p + 2 * h + 2;  // 2h + 1
  Word* c1 = x + 2 * h + 1;
  Word* below = scratch + HalvingWords(h);
  Fold(a1, h, a, m);
  Fold(b1, h, b, m);
  MultiplyWrapped(c1, a1, b1, h, below, cutoffs);
  FoldNegative(a2, h, a);
  FoldNegative(b2, h, b);
  MultiplyWords(p, a2, h + 1, b2, h + 1, below, cutoffs);  // at most B^2: p[2h + 1] = 0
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
  if (SubtractWords(y, c1, y, h)) SubtractBorrow(y, h, 1);  // + B - 1
  const bool odd = (y[0] & 1) != 0;
  if (odd) y[0] -= 1;  // (y + B - 1) / 2 = (y - 1) / 2 + B / 2
  ShiftRightOne(y, h);
  if (odd) y[h - 1] |= Word{1} << (kWordBits - 1);
  // x = c2 + y + y B, then mod 2^(64 m) - 1.
  std::fill(x, x + 2 * h + 1, Word{0});
  std::copy(c2, c2 + h + 1, x);
  AddLonger(x, x, 2 * h + 1, y, h);
  AddLonger(x + h, x + h, h + 1, y, h);
  Fold(r, m, x, 2 * h + 1);
}

void MultiplyWrapped(Word* r, const Word* a, const Word* b, std::size_t m,
                     const EngineCutoffs& cutoffs) {
  std::vector<Word> scratch(WrappedScratch(m, cutoffs));
  MultiplyWrapped(r, a, b, m, scratch.data(), cutoffs);
}

void WrappedRemainder(Word* r, std::size_t m, const Word* x, std::size_t xn, const Word* q,
                      std::size_t qn, const Word* d, std::size_t dn, const EngineCutoffs& cutoffs,
                      Word* scratch) {
  Word* qm = scratch;
  Word* dm = qm + m;
  Word* product = dm + m;
  std::fill(qm, qm + 2 * m, Word{0});
  std::copy(q, q + qn, qm);
  std::copy(d, d + dn, dm);
  MultiplyWrapped(product, qm, dm, m, product + m, cutoffs);
  Fold(r, m, x, xn);
  if (SubtractWords(r, r, product, m)) SubtractBorrow(r, m, 1);  // + B - 1
  if (std::all_of(r, r + m, [](Word w) { return w == ~Word{0}; })) {
    std::fill(r, r + m, Word{0});  // 2^(64 m) - 1, the other form of 0
  }
}

}  // namespace tessarin::detail
