// The product family's pieces, for its own files and the division and radix
// conversion that call them: the whole products and squares over word arrays
// (MultiplyWords, SquareWords), schoolbook rows, Karatsuba, Toom-3, Toom-4,
// Toom-6, Toom-4.2 and the Toom-8 square with their evaluations and
// interpolations, and their scratch. Pointers name arrays of the stated length, least significant
// word first; results may not overlap operands. Internal to src/arith.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>

#include "arith/cutoffs.h"
#include "arith/word.h"
#include "base/uninitialized.h"

namespace tessarin::detail {

// Scratch words for one call, left uninitialised: on the stack when they are
// few, as they are for the many small products, else on the heap.
class Scratch {
 public:
  explicit Scratch(std::size_t words) {
    if (words > local_.size()) heap_ = MakeUninitializedArray<Word>(words);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  Word* data() { return heap_ ? heap_.get() : local_.data(); }

 private:
  std::array<Word, 256> local_;
  std::unique_ptr<Word[]> heap_;
};

inline constexpr std::size_t kMinCutoff = 2;  // Karatsuba needs two words to split

// The cutoffs with the Karatsuba ones raised to kMinCutoff, as every method
// below takes them.
EngineCutoffs Usable(const EngineCutoffs& cutoffs);

// r (an + bn words) = a * b, an >= bn >= 1, one multiply-add row per word of b.
void MultiplySchoolbook(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn);

// r (2n words) = a * a: the off-diagonal products once, doubled, then the
// squares of the words.
void SquareSchoolbook(Word* r, const Word* a, std::size_t n);

// Scratch words that MultiplyBalanced and SquareBalanced of n words need,
// and MultiplyWords of an by bn words: the largest that any path of the
// recursion under these cutoffs takes, so that one buffer serves the whole
// product. cutoffs are Usable.
std::size_t BalancedScratch(std::size_t n, const EngineCutoffs& cutoffs);
std::size_t SquareScratch(std::size_t n, const EngineCutoffs& cutoffs);
std::size_t ProductScratch(std::size_t an, std::size_t bn, const EngineCutoffs& cutoffs);

// r (an + bn words) = a * b, an >= bn >= 1.
void MultiplyWords(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                   const EngineCutoffs& cutoffs);

// r (2n words) = a * a, n >= 1.
void SquareWords(Word* r, const Word* a, std::size_t n, const EngineCutoffs& cutoffs);

// MultiplyWords and SquareWords with the caller's scratch, of
// ProductScratch(an, bn, Usable(cutoffs)) and SquareScratch(n,
// Usable(cutoffs)) words: a caller that multiplies again and again sizes one
// buffer once and allocates nothing per product.
void MultiplyWords(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                   Word* scratch, const EngineCutoffs& cutoffs);
void SquareWords(Word* r, const Word* a, std::size_t n, Word* scratch,
                 const EngineCutoffs& cutoffs);

// Adds the middle term t (tn words) into r at word offset h, r being rn words.
void AddMiddle(Word* r, std::size_t rn, std::size_t h, const Word* t, std::size_t tn);

// Karatsuba's recombination. With the low product (2h words) at r and the high
// one (rn - 2h words, h to 2h of them) at r + 2h, adds low + high - middle
// (subtract) or low + high + middle (middle 2h words) into r at word offset h,
// in place: r (rn words) is then the product.
void KaratsubaCombine(Word* r, std::size_t rn, std::size_t h, const Word* middle, bool subtract);

// r (2n words) = a * b, both n words: schoolbook below the Karatsuba cutoff,
// then Karatsuba, Toom-3, Toom-4 and Toom-6 as the cutoffs say. scratch holds
// BalancedScratch(n, cutoffs) words; cutoffs are Usable.
void MultiplyBalanced(Word* r, const Word* a, const Word* b, std::size_t n, Word* scratch,
                      const EngineCutoffs& cutoffs);

// One Karatsuba step of n >= 2 words, the halves going back to MultiplyBalanced.
void MultiplyKaratsuba(Word* r, const Word* a, const Word* b, std::size_t n, Word* scratch,
                       const EngineCutoffs& cutoffs);

// r (an + bn words) = a * b for an >= bn > an - an / 2. scratch holds
// ProductScratch(an, bn) words.
void MultiplyNearlyBalanced(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                            Word* scratch, const EngineCutoffs& cutoffs);

// r (an + bn words) = a * b for an >= bn, by balanced blocks of bn words of a.
// scratch holds ProductScratch(an, bn) words.
void MultiplyUnbalanced(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                        Word* scratch, const EngineCutoffs& cutoffs);

// Whether n words cut into pieces of ceil(n / parts) words leave a top piece
// of at least one word, as Toom-3 (parts 3) and Toom-4 (parts 4) need.
bool ToomFits(std::size_t n, std::size_t parts);

// r (2n words) = a * b, both n words with ToomFits(n, 3), by Toom-3; scratch
// holds BalancedScratch(n) words.
void MultiplyToom3(Word* r, const Word* a, const Word* b, std::size_t n, Word* scratch,
                   const EngineCutoffs& cutoffs);

// r (2n words) = a * b, both n words with ToomFits(n, 4), by Toom-4; scratch
// holds BalancedScratch(n) words.
void MultiplyToom4(Word* r, const Word* a, const Word* b, std::size_t n, Word* scratch,
                   const EngineCutoffs& cutoffs);

// r (2n words) = a * b, both n words with ToomFits(n, 6), by Toom-6: eleven
// products of k + 1 words in place of Toom-4's seven of n / 4. scratch holds
// BalancedScratch(n) words.
void MultiplyToom6(Word* r, const Word* a, const Word* b, std::size_t n, Word* scratch,
                   const EngineCutoffs& cutoffs);

// The piece size of a Toom-4.2 product of an by bn words, or 0 where the cut
// leaves either top piece empty: a in four pieces, b in two.
std::size_t Toom42Piece(std::size_t an, std::size_t bn);

// r (an + bn words) = a * b by Toom-4.2, for Toom42Piece(an, bn) > 0: five
// products at 0, 1, -1, 2 and infinity, as many as Toom-3 has, and its
// interpolation. scratch holds ProductScratch(an, bn) words.
void MultiplyToom42(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                    Word* scratch, const EngineCutoffs& cutoffs);

// r (2n words) = a * a: schoolbook below the square Karatsuba cutoff, then
// Karatsuba, Toom-3, Toom-4, Toom-6 and Toom-8 as the square cutoffs say. scratch holds
// SquareScratch(n, cutoffs) words; cutoffs are Usable.
void SquareBalanced(Word* r, const Word* a, std::size_t n, Word* scratch,
                    const EngineCutoffs& cutoffs);

// One Karatsuba step of a square of n >= 2 words, the halves going back to
// SquareBalanced.
void SquareKaratsuba(Word* r, const Word* a, std::size_t n, Word* scratch,
                     const EngineCutoffs& cutoffs);

// r (2n words) = a * a by Toom-3 (ToomFits(n, 3)) or Toom-4 (ToomFits(n, 4));
// scratch holds SquareScratch(n) words.
void SquareToom3(Word* r, const Word* a, std::size_t n, Word* scratch,
                 const EngineCutoffs& cutoffs);
void SquareToom4(Word* r, const Word* a, std::size_t n, Word* scratch,
                 const EngineCutoffs& cutoffs);
void SquareToom6(Word* r, const Word* a, std::size_t n, Word* scratch,
                 const EngineCutoffs& cutoffs);

// r (2n words) = a * a by Toom-8 (ToomFits(n, 8)): fifteen squares of k + 1
// words in place of Toom-6's eleven of n / 6; scratch holds SquareScratch(n)
// words.
void SquareToom8(Word* r, const Word* a, std::size_t n, Word* scratch,
                 const EngineCutoffs& cutoffs);

// The work a Toom step lays out ahead of its products' scratch, in words per
// word of its pieces' values (e = k + 1): the operands' values at the points
// other than 0 and infinity, e words each; the products there, 2e each; and
// the evaluation's own temporary. The steps lay their work out by these, and
// BalancedScratch, SquareScratch and ProductScratch size it by the same, so
// the two cannot drift apart; each step ties its points to the values it lays.
struct ToomWork {
  std::size_t operands;   // 2 for a product, 1 for a square
  std::size_t points;     // besides 0 and infinity
  std::size_t temporary;  // words per e for the evaluation, after the products
  constexpr std::size_t Values() const { return operands * points; }
  constexpr std::size_t Products() const { return 2 * points; }
  constexpr std::size_t Words() const { return Values() + Products() + temporary; }
};

// Toom-3 and Toom-4.2 (at 1, -1 and 2), Toom-4 (five points, a temporary of
// 2e after the products), Toom-6 (nine points; its evaluation borrows the
// products' first 2e), their squares, and the Toom-8 square (thirteen
// points, its evaluation borrowing the squares' first 2e as Toom-6's does).
inline constexpr ToomWork kToom3Work{2, 3, 0};
inline constexpr ToomWork kToom4Work{2, 5, 2};
inline constexpr ToomWork kToom6Work{2, 9, 0};
inline constexpr ToomWork kSquareToom3Work{1, 3, 0};
inline constexpr ToomWork kSquareToom4Work{1, 5, 2};
inline constexpr ToomWork kSquareToom6Work{1, 9, 0};
inline constexpr ToomWork kSquareToom8Work{1, 13, 0};

// The Toom evaluations of x, cut in pieces of k words with a top piece of s
// (0 < s <= k) words. Every value is k + 1 words; a value at a negative point
// is stored as its magnitude, and the function says whether it is negative.
// Toom-3: x(1), x(-1), x(2). scratch: none.
bool EvaluateToom3(const Word* x, std::size_t k, std::size_t s, Word* at1, Word* atMinus1,
                   Word* at2);

// The work of a product evaluated at 1, -1 and 2 (Toom-3 and Toom-4.2): the
// operands' three values of e words each, then their three products of 2e
// words each, kToom3Work.Words() e in all; the products' own scratch follows.
struct ThreePointWork {
  Word* a1;
  Word* am1;
  Word* a2;
  Word* b1;
  Word* bm1;
  Word* b2;
  Word* v1;
  Word* vm1;
  Word* v2;
  Word* scratch;
};

inline ThreePointWork LayThreePointWork(Word* work, std::size_t e) {
  constexpr ToomWork kWork = kToom3Work;
  // Six values, three products and the scratch after them.
  static_assert(sizeof(ThreePointWork) / sizeof(Word*) == kWork.Values() + kWork.points + 1);
  Word* const products = work + kWork.Values() * e;
  return {work,
          work + e,
          work + 2 * e,
          work + 3 * e,
          work + 4 * e,
          work + 5 * e,
          products,
          products + 2 * e,
          products + 4 * e,
          products + kWork.Products() * e + kWork.temporary * e};
}

// The values of x at the points of Toom-4.
struct Toom4Values {
  Word* at1;
  Word* atMinus1;
  Word* at2;
  Word* atMinus2;
  Word* atHalf;  // 8 x(1/2) = 8 x0 + 4 x1 + 2 x2 + x3
};

// x cut in two pieces (k and s words) at 1, -1 and 2.
bool EvaluateTwoPieces(const Word* x, std::size_t k, std::size_t s, Word* at1, Word* atMinus1,
                       Word* at2);

// x cut in four pieces (three of k words, one of s) at 1, -1 and 2; t is
// 2 (k + 1) words of scratch.
bool EvaluateFourPieces(const Word* x, std::size_t k, std::size_t s, Word* at1, Word* atMinus1,
                        Word* at2, Word* t);

// Toom-4: fills values; bit 0 of the result says x(-1) is negative, bit 1
// x(-2). t is 2 (k + 1) words of scratch.
unsigned EvaluateToom4(const Word* x, std::size_t k, std::size_t s, const Toom4Values& values,
                       Word* t);

// Toom-3's interpolation, which serves every product of five coefficients.
// On entry r (4k + infWords words) holds v0 (2k words) at r and v(inf)
// (infWords words) at r + 4k; the words between need not be cleared, being
// written over. v1, vm1 (the magnitude of
// v(-1), negative if said) and v2 are w = 2k + 2 words each, and are spent.
// On return r is the product.
void InterpolateToom3(Word* r, std::size_t k, std::size_t infWords, Word* v1, Word* vm1,
                      bool negative, Word* v2);

// The products at Toom-4's points, each w = 2k + 2 words, and whether the
// ones at -1 and -2 are negative (their magnitudes being stored).
struct Toom4Products {
  Word* at1;
  Word* atMinus1;
  Word* at2;
  Word* atMinus2;
  Word* atHalf;  // 64 v(1/2)
  bool negative1;
  bool negative2;
};

// Toom-4's interpolation. On entry r (2n words, n = 3k + s) holds v0 at r and
// v(inf) (2s words) at r + 6k, the words between being written over; the
// products are spent, and
// t is w words of scratch. On return r is the product.
void InterpolateToom4(Word* r, std::size_t k, std::size_t s, const Toom4Products& v, Word* t);

// Puts the even coefficients c2, c4, .. (2k + 2 words each, the true ones,
// so natural) of a Toom product in place between c0 (the 2k words at r) and
// the top coefficient (at r + 2k (evens.size() + 1)), r being rn words: their
// low 2k words tile those words exactly and are copied over whatever is
// there, and only their top two words are added. The odd ones, which
// straddle them, are then added by AddMiddle.
template <std::size_t N>
void PlaceEvenCoefficients(Word* r, std::size_t rn, std::size_t k, const Word* const (&evens)[N]) {
  for (std::size_t j = 0; j < N; ++j) std::copy(evens[j], evens[j] + 2 * k, r + 2 * (j + 1) * k);
  for (std::size_t j = 0; j < N; ++j) AddMiddle(r, rn, 2 * (j + 2) * k, evens[j] + 2 * k, 2);
}

// x = x / d over n words for a d that divides both x and 2^64 - 1 (3, 5 and
// 15 do): with m = (2^64 - 1) / d, x / d = x m / (2^64 - 1), and division by
// 2^64 - 1 is a running subtraction. The products x[i] m stand off the chain,
// so a word costs a multiplication's throughput, not its latency, and the
// chain itself is a subtraction and a subtraction with borrow, the borrow
// taken from the first one's overflow rather than from a comparison. Being
// worked from the low word up, it is exact mod 2^(64 n), so it serves values
// in two's complement as well.
template <Word d>
inline void DivideExact(Word* x, std::size_t n) {
  static_assert(~Word{0} % d == 0);
  static constexpr Word kM = ~Word{0} / d;
  Word h = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const DoubleWord p = DoubleWord{x[i]} * kM;
    const Word low = static_cast<Word>(p), high = static_cast<Word>(p >> kWordBits);
    Word difference;
    const Word below = __builtin_sub_overflow(h, low, &difference) ? 1 : 0;
    x[i] = difference;
    h = difference - high - below;
  }
}

// From v(x) at plus and |v(-x)| at minus (w words each), plus = v(x) - v(-x)
// and minus = v(x) + v(-x): twice the odd and twice the even part.
void SplitEvenOdd(Word* plus, Word* minus, bool negative, std::size_t w);

// r (k + 1 words) = the sum of factors[j] times piece first + 2j of x's 2
// kFactors pieces (all of k words but the top one, of s): one half (first 0
// the even pieces, 1 the odd) of a Toom value, which must fit. Defined for
// Toom-6 (3 factors) and Toom-8 (4).
template <std::size_t kFactors>
void CombineAlternatePieces(Word* r, const Word* x, std::size_t k, std::size_t s, std::size_t first,
                            const std::array<Word, kFactors>& factors);

// r (rn words) -= x (xn <= rn words) * m, and r += x * m, mod 2^(64 rn), in
// one pass: the interpolations' steps in two's complement.
void SubtractMultiple(Word* r, std::size_t rn, const Word* x, std::size_t xn, Word m);
void AddMultiple(Word* r, std::size_t rn, const Word* x, std::size_t xn, Word m);

// The inverse of an odd d mod 2^64, for the interpolations' exact divisions:
// right to 3 bits, each step doubles them.
constexpr Word InverseOf(Word d) {
  Word inverse = d;
  for (int i = 0; i < 5; ++i) inverse *= 2 - d * inverse;
  return inverse;
}

// The values of x at the points of Toom-6 other than 0 and infinity, k + 1
// words each.
struct Toom6Values {
  Word* at1;
  Word* atMinus1;
  Word* at2;
  Word* atMinus2;
  Word* at4;
  Word* atMinus4;
  Word* atHalf;       // 32 x(1/2)
  Word* atMinusHalf;  // |32 x(-1/2)|
  Word* atQuarter;    // 1024 x(1/4)
};

// Toom6Values over nine arrays of step words each, from at on.
Toom6Values LayToom6Values(Word* at, std::size_t step);

// The Toom-6 evaluation of x, cut in five pieces of k words and a top one of
// s (0 < s <= k): fills values; bits 0 to 3 of the result say x(-1), x(-2),
// x(-4) and x(-1/2) are negative. t is 2 (k + 1) words of scratch.
unsigned EvaluateToom6(const Word* x, std::size_t k, std::size_t s, const Toom6Values& values,
                       Word* t);

// The products at Toom-6's points, w = 2k + 2 words each (the values' scaling
// squared: 1024 v(1/2), 1024 v(-1/2), 2^20 v(1/4)); bits 0 to 3 of negative
// say the products at -1, -2, -4 and -1/2 are negative, their magnitudes
// being stored.
struct Toom6Products {
  Toom6Values at;
  unsigned negative;
};

// Toom-6's interpolation. On entry r (2n words, n = 5k + s) holds v0 at r and
// v(inf) (2s words) at r + 10k; the words between serve as scratch, and the
// products are spent. On return r is the product.
void InterpolateToom6(Word* r, std::size_t k, std::size_t s, const Toom6Products& v);

// The values of x at the points of the Toom-8 square other than 0 and
// infinity, k + 1 words each. A square needs no signs, so the values at
// negative points are their magnitudes; those at 1/p are scaled by p^7.
struct Toom8Values {
  Word* at1;
  Word* atMinus1;
  Word* at2;
  Word* atMinus2;
  Word* at4;
  Word* atMinus4;
  Word* at8;
  Word* atMinus8;
  Word* atHalf;          // 2^7 x(1/2)
  Word* atMinusHalf;     // |2^7 x(-1/2)|
  Word* atQuarter;       // 4^7 x(1/4)
  Word* atMinusQuarter;  // |4^7 x(-1/4)|
  Word* atEighth;        // 8^7 x(1/8)
};

// Toom8Values over thirteen arrays of step words each, from at on.
Toom8Values LayToom8Values(Word* at, std::size_t step);

// The Toom-8 evaluation of x, cut in seven pieces of k words and a top one
// of s (0 < s <= k): fills values. t is 2 (k + 1) words of scratch.
void EvaluateToom8(const Word* x, std::size_t k, std::size_t s, const Toom8Values& values, Word* t);

// The Toom-8 square's interpolation. v holds the squares of the values, w =
// 2k + 2 words each (scaled by p^14 at the points 1/p). On entry r (2n
// words, n = 7k + s) holds v0 at r and v(inf) (2s words) at r + 14k; the
// words between are written over, and the squares are spent. On return r
// is the square.
void InterpolateToom8Square(Word* r, std::size_t k, std::size_t s, const Toom8Values& v);

}  // namespace tessarin::detail
