// The Toom evaluations: an operand cut in pieces of k words, x = x0 + x1 B
// + x2 B^2 (+ x3 B^3), B = 2^(64 k), valued at the small points of Toom-3
// (0, 1, -1, 2, infinity) and Toom-4 (0, 1, -1, 2, -2, 1/2, infinity). The
// values at 0 and infinity are the end pieces themselves; every other value
// fits in k + 1 words, 8 x(1/2) and x(2) being below 15 B. Toom-6 cuts in six
// pieces and adds 4, -4, -1/2 and 1/4; its largest values, x(4) and
// 1024 x(1/4), stay below 1365 B. Values at negative points are kept as
// magnitude and sign, so that everything stays natural.
#include <algorithm>
#include <array>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {
namespace {

// x = x * 2^bits over n words, 0 < bits < 64; the caller knows nothing is
// shifted out.
void ShiftLeftBits(Word* x, std::size_t n, int bits) {
  for (std::size_t i = n; i-- > 1;) x[i] = (x[i] << bits) | (x[i - 1] >> (kWordBits - bits));
  x[0] <<= bits;
}

// r (k + 1 words) = the piece x of m <= k words, widened.
void Widen(Word* r, std::size_t k, const Word* x, std::size_t m) {
  std::copy(x, x + m, r);
  std::fill(r + m, r + k + 1, Word{0});
}

// x(1) and x(-1) of four pieces, from x0 + x2 and x1 + x3 (left in t, 2e
// words); says whether x(-1) is negative.
bool EvaluateFourAtOne(const Word* x, std::size_t k, std::size_t s, Word* at1, Word* atMinus1,
                       Word* t) {
  const std::size_t e = k + 1;
  Word* even = t;
  Word* odd = t + e;
  even[k] = AddLonger(even, x, k, x + 2 * k, k);
  odd[k] = AddLonger(odd, x + k, k, x + 3 * k, s);
  AddWords(at1, even, odd, e);
  return AbsoluteDifference(atMinus1, even, e, odd, e);
}

// x(p) = even + odd and |x(-p)| = |even - odd| (e words each); says whether
// x(-p) is negative.
bool EvaluatePair(const Word* even, const Word* odd, std::size_t e, Word* at, Word* atMinus) {
  AddWords(at, even, odd, e);
  return AbsoluteDifference(atMinus, even, e, odd, e);
}

}  // namespace

template <std::size_t kFactors>
void CombineAlternatePieces(Word* r, const Word* x, std::size_t k, std::size_t s, std::size_t first,
                            const std::array<Word, kFactors>& factors) {
  constexpr std::size_t kTop = 2 * kFactors - 1;
  const auto size = [&](std::size_t piece) { return piece == kTop ? s : k; };
  const std::size_t firstSize = size(first);
  if (factors[0] == 1) {
    std::copy(x + first * k, x + first * k + firstSize, r);
    r[firstSize] = 0;
  } else {
    r[firstSize] = MultiplyRow(r, x + first * k, firstSize, factors[0]);
  }
  std::fill(r + firstSize + 1, r + k + 1, Word{0});
  // A factor of 1, as at the points 1 and -1, is a plain addition, cheaper
  // than a multiply-add row.
  for (std::size_t j = 1; j < kFactors; ++j) {
    const std::size_t piece = first + 2 * j, m = size(piece);
    const Word carry = factors[j] == 1 ? AddLonger(r, r, k + 1, x + piece * k, m)
                                       : AddCarry(r + m, k + 1 - m,
                                                  AddMultiplyRow(r, x + piece * k, m, factors[j]));
    CheckHolds(carry == 0);  // the callers' bounds on their values
  }
}
template void CombineAlternatePieces<3>(Word*, const Word*, std::size_t, std::size_t, std::size_t,
                                        const std::array<Word, 3>&);
template void CombineAlternatePieces<4>(Word*, const Word*, std::size_t, std::size_t, std::size_t,
                                        const std::array<Word, 4>&);

bool ToomFits(std::size_t n, std::size_t parts) {
  const std::size_t k = (n + parts - 1) / parts;
  return n > (parts - 1) * k;
}

bool EvaluateToom3(const Word* x, std::size_t k, std::size_t s, Word* at1, Word* atMinus1,
                   Word* at2) {
  const Word* x0 = x;
  const Word* x1 = x + k;
  const Word* x2 = x + 2 * k;
  Word* sum = at2;  // x0 + x2, until at2 is built
  sum[k] = AddLonger(sum, x0, k, x2, s);
  AddLonger(at1, sum, k + 1, x1, k);
  const bool negative = AbsoluteDifference(atMinus1, sum, k + 1, x1, k);
  // x(2) = 2 (x(1) + x2) - x0, below 8 B: three passes where Horner's rule
  // takes five.
  AddLonger(at2, at1, k + 1, x2, s);
  ShiftLeftOne(at2, k + 1);
  SubtractLonger(at2, at2, k + 1, x0, k);
  return negative;
}

bool EvaluateTwoPieces(const Word* x, std::size_t k, std::size_t s, Word* at1, Word* atMinus1,
                       Word* at2) {
  at1[k] = AddLonger(at1, x, k, x + k, s);
  const bool negative = AbsoluteDifference(atMinus1, x, k, x + k, s);
  atMinus1[k] = 0;
  at2[k] = AddLonger(at2, at1, k, x + k, s);
  at2[k] += at1[k];
  return negative;
}

bool EvaluateFourPieces(const Word* x, std::size_t k, std::size_t s, Word* at1, Word* atMinus1,
                        Word* at2, Word* t) {
  const std::size_t e = k + 1;
  const Word* x0 = x;
  const Word* x1 = x + k;
  const Word* x2 = x + 2 * k;
  const Word* x3 = x + 3 * k;
  const bool negative = EvaluateFourAtOne(x, k, s, at1, atMinus1, t);
  // x(2) by Horner's rule from the top piece down.
  Widen(at2, k, x3, s);
  ShiftLeftOne(at2, e);
  AddLonger(at2, at2, e, x2, k);
  ShiftLeftOne(at2, e);
  AddLonger(at2, at2, e, x1, k);
  ShiftLeftOne(at2, e);
  AddLonger(at2, at2, e, x0, k);
  return negative;
}

unsigned EvaluateToom4(const Word* x, std::size_t k, std::size_t s, const Toom4Values& values,
                       Word* t) {
  const std::size_t e = k + 1;
  const Word* x0 = x;
  const Word* x1 = x + k;
  const Word* x2 = x + 2 * k;
  const Word* x3 = x + 3 * k;
  Word* even = t;
  Word* odd = t + e;
  unsigned negative = EvaluateFourAtOne(x, k, s, values.at1, values.atMinus1, t) ? 1 : 0;
  // x(2) and x(-2) from x0 + 4 x2 and 2 x1 + 8 x3.
  Widen(even, k, x2, k);
  ShiftLeftBits(even, e, 2);
  AddLonger(even, even, e, x0, k);
  Widen(odd, k, x3, s);
  ShiftLeftBits(odd, e, 2);
  AddLonger(odd, odd, e, x1, k);
  ShiftLeftOne(odd, e);
  AddWords(values.at2, even, odd, e);
  if (AbsoluteDifference(values.atMinus2, even, e, odd, e)) negative |= 2;
  // 8 x(1/2) by Horner's rule from the top piece down.
  Word* half = values.atHalf;
  Widen(half, k, x0, k);
  ShiftLeftOne(half, e);
  AddLonger(half, half, e, x1, k);
  ShiftLeftOne(half, e);
  AddLonger(half, half, e, x2, k);
  ShiftLeftOne(half, e);
  AddLonger(half, half, e, x3, s);
  return negative;
}

unsigned EvaluateToom6(const Word* x, std::size_t k, std::size_t s, const Toom6Values& values,
                       Word* t) {
  const std::size_t e = k + 1;
  Word* even = t;
  Word* odd = t + e;
  unsigned negative = 0;
  // Each pair p, -p from its even pieces (x0, x2, x4) and odd ones (x1, x3,
  // x5) times the powers of p; the point 1/2 scaled by 32.
  struct Pair {
    std::array<Word, 3> even, odd;
    Word* at;
    Word* atMinus;
  };
  const std::array<Pair, 4> pairs{{
      {{1, 1, 1}, {1, 1, 1}, values.at1, values.atMinus1},
      {{1, 4, 16}, {2, 8, 32}, values.at2, values.atMinus2},
      {{1, 16, 256}, {4, 64, 1024}, values.at4, values.atMinus4},
      {{32, 8, 2}, {16, 4, 1}, values.atHalf, values.atMinusHalf},
  }};
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    CombineAlternatePieces(even, x, k, s, 0, pairs[i].even);
    CombineAlternatePieces(odd, x, k, s, 1, pairs[i].odd);
    if (EvaluatePair(even, odd, e, pairs[i].at, pairs[i].atMinus)) negative |= 1u << i;
  }
  // 1024 x(1/4) from the same halves.
  CombineAlternatePieces<3>(even, x, k, s, 0, {1024, 64, 4});
  CombineAlternatePieces<3>(odd, x, k, s, 1, {256, 16, 1});
  AddWords(values.atQuarter, even, odd, e);
  return negative;
}

}  // namespace tessarin::detail
