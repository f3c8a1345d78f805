// Toom-6's interpolation: from the products at 0, infinity, the pairs +-1,
// +-2, +-4, +-1/2 and the point 1/4 back to the coefficients c0..c10 of the
// product. Each pair splits into its even and odd part; c0 and c10 are known,
// so the four even parts give c2, c4, c6 and c8, and with those the value at
// 1/4 gives a fifth odd part for c1, c3, c5, c7 and c9.
//
// Both systems are solved through sums and differences of coefficients that
// mirror each other (c2 + c8 and c2 - c8 and so on), the points 2 and 1/2, 4
// and 1/4 being mirror images: the two halves of each system are small and
// their divisions few. Such differences can be negative, so from the even and
// odd parts on the values are w-word two's complement. Each coefficient of
// the true product is below 6 B^2 (B = 2^(64 k)) and every intermediate is a
// combination of them whose multipliers' magnitudes sum to less than 2^23
// (the largest, twice the even part at 4, to about 2^21), so all of it stays
// below 2^26 B^2 in magnitude, far inside w = 2k + 2 words: reduced mod
// 2^(64 w), nothing is lost, and the exact divisions hold there too.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {
namespace {

// x = x / 2^bits over n words, 0 < bits < 64, for x in two's complement.
void ShiftRightSigned(Word* x, std::size_t n, int bits) {
  for (std::size_t i = 0; i + 1 < n; ++i) x[i] = (x[i] >> bits) | (x[i + 1] << (kWordBits - bits));
  x[n - 1] = static_cast<Word>(static_cast<std::int64_t>(x[n - 1]) >> bits);
}

// (x, y) = ((x + y) / 2, (x - y) / 2) over w words in two's complement: two
// coefficients from their sum and difference.
void HalveSumAndDifference(Word* x, Word* y, std::size_t w) {
  AddAndSubtract(x, y, x, y, w);
  ShiftRightSigned(x, w, 1);
  ShiftRightSigned(y, w, 1);
}

// One word of an exact division by an odd d: the quotient word is the
// remaining low word times d's inverse mod 2^64, and the high word of its
// product with d goes on as the borrow.
inline Word DivideStepExact(Word x, Word d, Word inverse, Word& borrow) {
  const Word q = (x - borrow) * inverse;
  const Word under = x < borrow ? 1 : 0;
  borrow = static_cast<Word>((DoubleWord{q} * d) >> kWordBits) + under;
  return q;
}

// x = x / dx and y = y / dy over n words each, for odd divisors that divide
// them (two's complement allowed; the arithmetic is mod 2^(64 n)). Each
// division is a chain of two multiplications per word; taking two together
// runs the chains side by side.
template <Word dx, Word dy>
void DivideExactPair(Word* x, Word* y, std::size_t n) {
  static_assert(dx % 2 == 1 && dy % 2 == 1);
  static constexpr Word kInverseX = InverseOf(dx), kInverseY = InverseOf(dy);
  static_assert(kInverseX * dx == 1 && kInverseY * dy == 1);
  Word borrowX = 0, borrowY = 0;
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = DivideStepExact(x[i], dx, kInverseX, borrowX);
    y[i] = DivideStepExact(y[i], dy, kInverseY, borrowY);
  }
}

// The even part of a pair from twice it in minus, less the known ends
// c0 f0 + c10 f10 and divided by the 2^bits that divides what is left.
void EvenOfPair(Word* minus, std::size_t w, const Word* c0, std::size_t c0Words, Word f0,
                const Word* c10, std::size_t c10Words, Word f10, int bits) {
  ShiftRightSigned(minus, w, 1);
  SubtractMultiple(minus, w, c0, c0Words, f0);
  SubtractMultiple(minus, w, c10, c10Words, f10);
  if (bits > 0) ShiftRightSigned(minus, w, bits);
}

}  // namespace

void InterpolateToom6(Word* r, std::size_t k, std::size_t s, const Toom6Products& v) {
  const std::size_t rn = 2 * (5 * k + s), w = 2 * k + 2;
  const Word* c0 = r;
  const Word* c10 = r + 10 * k;
  const Toom6Values& at = v.at;
  SplitEvenOdd(at.at1, at.atMinus1, (v.negative & 1) != 0, w);
  SplitEvenOdd(at.at2, at.atMinus2, (v.negative & 2) != 0, w);
  SplitEvenOdd(at.at4, at.atMinus4, (v.negative & 4) != 0, w);
  SplitEvenOdd(at.atHalf, at.atMinusHalf, (v.negative & 8) != 0, w);
  // The even parts, less c0 and c10:
  Word* e1 = at.atMinus1;     // c2 + c4 + c6 + c8
  Word* e2 = at.atMinus2;     // c2 + 4 c4 + 16 c6 + 64 c8
  Word* e4 = at.atMinus4;     // c2 + 16 c4 + 256 c6 + 4096 c8
  Word* eh = at.atMinusHalf;  // 64 c2 + 16 c4 + 4 c6 + c8
  EvenOfPair(e1, w, c0, 2 * k, 1, c10, 2 * s, 1, 0);
  EvenOfPair(e2, w, c0, 2 * k, 1, c10, 2 * s, 1024, 2);
  EvenOfPair(e4, w, c0, 2 * k, 1, c10, 2 * s, Word{1} << 20, 4);
  EvenOfPair(eh, w, c0, 2 * k, 1024, c10, 2 * s, 1, 2);
  // The odd parts:
  Word* o1 = at.at1;     // c1 + c3 + c5 + c7 + c9
  Word* o2 = at.at2;     // c1 + 4 c3 + 16 c5 + 64 c7 + 256 c9
  Word* o4 = at.at4;     // c1 + 16 c3 + 256 c5 + 4096 c7 + 65536 c9
  Word* oh = at.atHalf;  // 256 c1 + 64 c3 + 16 c5 + 4 c7 + c9
  ShiftRightSigned(o1, w, 1);
  ShiftRightSigned(o2, w, 2);
  ShiftRightSigned(o4, w, 3);
  ShiftRightSigned(oh, w, 2);
  // Evens, with u = c2 + c8, v = c4 + c6, s = c2 - c8, t = c4 - c6:
  // e2 + eh = 65 u + 20 v, e2 - eh = -63 s - 12 t, 2 e4 = 4097 u + 272 v
  // - 4095 s - 240 t. Both u and s come from the parts alone, so that their
  // divisions go side by side.
  AddAndSubtract(e2, eh, e2, eh, w);
  Word* minusS = e4;  // 2 e4 - 85 (e2 + eh) + 1428 e1 - 20 (e2 - eh) = -2835 s
  ShiftLeftOne(minusS, w);
  SubtractMultiple(minusS, w, e2, w, 85);
  AddMultiple(minusS, w, e1, w, 1428);
  SubtractMultiple(minusS, w, eh, w, 20);
  Word* u = e2;  // (e2 + eh) - 20 e1 = 45 u
  SubtractMultiple(u, w, e1, w, 20);
  DivideExactPair<45, 2835>(u, minusS, w);
  Word* sumV = e1;
  SubtractWords(sumV, sumV, u, w);
  Word* minusT = eh;  // (e2 - eh) - 63 (-s) = -12 t
  SubtractMultiple(minusT, w, minusS, w, 63);
  ShiftRightSigned(minusT, w, 2);
  DivideExact<3>(minusT, w);
  HalveSumAndDifference(u, minusS, w);     // c8, c2
  HalveSumAndDifference(sumV, minusT, w);  // c6, c4
  const Word* c8 = u;
  const Word* c2 = minusS;
  const Word* c6 = sumV;
  const Word* c4 = minusT;
  // The odd part at 1/4: 2^20 v(1/4) less its even terms is 4 (65536 c1
  // + 4096 c3 + 256 c5 + 16 c7 + c9), the mirror image of o4.
  Word* oq = at.atQuarter;
  SubtractMultiple(oq, w, c0, 2 * k, Word{1} << 20);
  SubtractMultiple(oq, w, c2, w, Word{1} << 16);
  SubtractMultiple(oq, w, c4, w, Word{1} << 12);
  SubtractMultiple(oq, w, c6, w, Word{1} << 8);
  SubtractMultiple(oq, w, c8, w, Word{1} << 4);
  SubtractMultiple(oq, w, c10, 2 * s, 1);
  ShiftRightSigned(oq, w, 2);
  // Odds, with p = c1 + c9, q = c3 + c7, d = c1 - c9, f = c3 - c7:
  // o2 + oh = 257 p + 68 q + 32 c5, o2 - oh = -255 d - 60 f,
  // o4 + oq = 65537 p + 4112 q + 512 c5, o4 - oq = -65535 d - 4080 f.
  AddAndSubtract(o2, oh, o2, oh, w);
  AddAndSubtract(o4, oq, o4, oq, w);
  Word* minusD = oq;  // (o4 - oq) - 68 (o2 - oh) = -48195 d
  SubtractMultiple(minusD, w, oh, w, 68);
  Word* p = o4;  // (o4 + oq) - 100 (o2 + oh) + 2688 o1 = 42525 p
  SubtractMultiple(p, w, o2, w, 100);
  AddMultiple(p, w, o1, w, 2688);
  DivideExactPair<48195, 42525>(minusD, p, w);
  Word* minusF = oh;  // (o2 - oh) - 255 (-d) = -60 f
  SubtractMultiple(minusF, w, minusD, w, 255);
  Word* q = o2;  // (o2 + oh) - 32 o1 - 225 p = 36 q
  SubtractMultiple(q, w, o1, w, 32);
  SubtractMultiple(q, w, p, w, 225);
  ShiftRightSigned(minusF, w, 2);
  ShiftRightSigned(q, w, 2);
  DivideExact<15>(minusF, w);
  DivideExact<3>(q, w);
  DivideExact<3>(q, w);
  Word* c5 = o1;
  SubtractWords(c5, c5, p, w);
  SubtractWords(c5, c5, q, w);
  HalveSumAndDifference(p, minusD, w);  // c9, c1
  HalveSumAndDifference(q, minusF, w);  // c7, c3
  const Word* c9 = p;
  const Word* c1 = minusD;
  const Word* c7 = q;
  const Word* c3 = minusF;
  const Word* evens[] = {c2, c4, c6, c8};
  const Word* odds[] = {c1, c3, c5, c7, c9};
  PlaceEvenCoefficients(r, rn, k, evens);
  for (std::size_t i = 0; i < 5; ++i) AddMiddle(r, rn, (2 * i + 1) * k, odds[i], w);
}

}  // namespace tessarin::detail
