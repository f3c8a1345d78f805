// The Toom-8 square's interpolation: from the squares at 0, infinity, the
// pairs +-1, +-2, +-4, +-8, +-1/2, +-1/4 and the point 1/8 back to the
// coefficients c0..c14. Each pair splits into its even and odd part; c0 and
// c14 are known, so the six even parts give c2..c12, and with those the
// value at 1/8 gives a seventh odd part for c1..c13.
//
// Both systems are solved through sums and differences of coefficients that
// mirror each other (c2 + c12 and c2 - c12 and so on), the points p and 1/p
// being mirror images: the even system falls into two of three unknowns,
// the odd one into one of four and one of three, each solved by a few
// eliminations with one exact division per unknown. Differences can be
// negative, so from the even and odd parts on the values are w-word two's
// complement. Each coefficient of the square is below 8 B^2 (B = 2^(64 k))
// and every intermediate is a combination of them whose multipliers'
// magnitudes, each times its coefficient's bound, sum to less than 2^44 (the
// largest being the even part at 8): all of it stays far inside w = 2k + 2
// words, so reduced mod 2^(64 w) nothing is lost. Every shift and division
// checks that it is exact, and every coefficient its bound.
#include <bit>
#include <cstdint>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {
namespace {

// r (rn words) -= x (xn <= rn words) * m, mod 2^(64 rn), in one pass.
void SubtractMultiple(Word* r, std::size_t rn, const Word* x, std::size_t xn, Word m) {
  if (m == 1) {
    SubtractLonger(r, r, rn, x, xn);
    return;
  }
  SubtractBorrow(r + xn, rn - xn, SubtractMultiplyRow(r, x, xn, m));
}

// x = x / 2^bits over n words, 0 < bits < 64, for x in two's complement
// that 2^bits divides.
void ShiftRightExact(Word* x, std::size_t n, int bits) {
  CheckHolds((x[0] & ((Word{1} << bits) - 1)) == 0);
  for (std::size_t i = 0; i + 1 < n; ++i) x[i] = (x[i] >> bits) | (x[i + 1] << (kWordBits - bits));
  x[n - 1] = static_cast<Word>(static_cast<std::int64_t>(x[n - 1]) >> bits);
}

// (x, y) = ((x + y) / 2, (x - y) / 2) over w words in two's complement: two
// coefficients from their sum and difference.
void HalveSumAndDifference(Word* x, Word* y, std::size_t w) {
  AddAndSubtract(x, y, x, y, w);
  ShiftRightExact(x, w, 1);
  ShiftRightExact(y, w, 1);
}

// The inverse of an odd d mod 2^64: right to 3 bits, each step doubles them.
Word InverseOf(Word d) {
  Word inverse = d;
  for (int i = 0; i < 5; ++i) inverse *= 2 - d * inverse;
  return inverse;
}

// An exact division by an odd d, a word at a time: the quotient word is the
// remaining low word times d's inverse mod 2^64, and the high word of its
// product with d goes on as the borrow. Over n words, quotient * d = x +
// borrow 2^(64 n): for x = d q exactly the last borrow is 0 if q >= 0 and d
// - 1 if q < 0, which Check holds to.
struct ExactDivision {
  explicit ExactDivision(Word divisor) : d(divisor), inverse(InverseOf(divisor)) {
    CheckHolds(d % 2 == 1 && d * inverse == 1);
  }
  Word Step(Word x) {
    const Word q = (x - borrow) * inverse;
    const Word under = x < borrow ? 1 : 0;
    borrow = static_cast<Word>((DoubleWord{q} * d) >> kWordBits) + under;
    return q;
  }
  void Check(const Word* q, std::size_t n) const {
    const bool negative = (q[n - 1] >> (kWordBits - 1)) != 0;
    CheckHolds(borrow == (negative ? d - 1 : 0));
  }
  Word d, inverse, borrow = 0;
};

// x = x / dx and y = y / dy over n words each, for odd divisors that divide
// them (two's complement allowed). Each division is a chain of two
// multiplications per word; taking two together runs the chains side by side.
void DivideExactPair(Word* x, Word dx, Word* y, Word dy, std::size_t n) {
  ExactDivision byX(dx), byY(dy);
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = byX.Step(x[i]);
    y[i] = byY.Step(y[i]);
  }
  byX.Check(x, n);
  byY.Check(y, n);
}

void DivideExactBy(Word* x, Word d, std::size_t n) {
  ExactDivision by(d);
  for (std::size_t i = 0; i < n; ++i) x[i] = by.Step(x[i]);
  by.Check(x, n);
}

// The even part of a pair, from twice it in minus: less the known ends
// c0 f0 / 2 + c14 f14 / 2 (the factors given doubled), then divided by the
// 2^bits that divides what is left.
void EvenOfPair(Word* minus, std::size_t w, const Word* c0, std::size_t c0Words, Word f0,
                const Word* c14, std::size_t c14Words, Word f14, int bits) {
  SubtractMultiple(minus, w, c0, c0Words, f0);
  SubtractMultiple(minus, w, c14, c14Words, f14);
  ShiftRightExact(minus, w, bits);
}

// A coefficient of the square, natural and below 8 B^2.
void CheckCoefficient(const Word* c, std::size_t w) {
  CheckHolds(c[w - 1] == 0);
  CheckBound(c[w - 2], Word{7});
}

}  // namespace

void InterpolateToom8Square(Word* r, std::size_t k, std::size_t s, const Toom8Values& at) {
  const std::size_t rn = 2 * (7 * k + s), w = 2 * k + 2, c0Words = 2 * k, c14Words = 2 * s;
  const Word* c0 = r;
  const Word* c14 = r + 14 * k;
  // plus = v(p) - v(-p) (twice the odd part), minus = v(p) + v(-p) (twice
  // the even part); at 1/p the same, scaled by p^14.
  SplitEvenOdd(at.at1, at.atMinus1, false, w);
  SplitEvenOdd(at.at2, at.atMinus2, false, w);
  SplitEvenOdd(at.at4, at.atMinus4, false, w);
  SplitEvenOdd(at.at8, at.atMinus8, false, w);
  SplitEvenOdd(at.atHalf, at.atMinusHalf, false, w);
  SplitEvenOdd(at.atQuarter, at.atMinusQuarter, false, w);
  // The even parts, less c0 and c14:
  Word* e1 = at.atMinus1;        // c2 + c4 + c6 + c8 + c10 + c12
  Word* e2 = at.atMinus2;        // c2 + 4 c4 + .. + 4^5 c12
  Word* e4 = at.atMinus4;        // c2 + 16 c4 + .. + 16^5 c12
  Word* e8 = at.atMinus8;        // 2 (c2 + 64 c4 + .. + 64^5 c12)
  Word* eh = at.atMinusHalf;     // 4^5 c2 + 4^4 c4 + .. + c12
  Word* eq = at.atMinusQuarter;  // 16^5 c2 + 16^4 c4 + .. + c12
  EvenOfPair(e1, w, c0, c0Words, 2, c14, c14Words, 2, 1);
  EvenOfPair(e2, w, c0, c0Words, 2, c14, c14Words, Word{1} << 15, 3);
  EvenOfPair(e4, w, c0, c0Words, 2, c14, c14Words, Word{1} << 29, 5);
  EvenOfPair(e8, w, c0, c0Words, 2, c14, c14Words, Word{1} << 43, 6);
  EvenOfPair(eh, w, c0, c0Words, Word{1} << 15, c14, c14Words, 2, 3);
  EvenOfPair(eq, w, c0, c0Words, Word{1} << 29, c14, c14Words, 2, 5);
  // With u1 = c2 + c12, u2 = c4 + c10, u3 = c6 + c8 and s1, s2, s3 their
  // differences: e1 = u1 + u2 + u3, e2 + eh = 1025 u1 + 260 u2 + 80 u3,
  // e4 + eq = 1048577 u1 + 65552 u2 + 4352 u3, e2 - eh = -1023 s1 - 252 s2
  // - 48 s3, e4 - eq = -1048575 s1 - 65520 s2 - 3840 s3.
  AddAndSubtract(e2, eh, e2, eh, w);
  AddAndSubtract(e4, eq, e4, eq, w);
  SubtractMultiple(e2, w, e1, w, 80);    // 945 u1 + 180 u2
  SubtractMultiple(e4, w, e1, w, 4352);  // 1044225 u1 + 61200 u2
  SubtractMultiple(e4, w, e2, w, 340);   // 722925 u1
  DivideExactPair(e4, 722925, e2, 45, w);
  SubtractMultiple(e2, w, e4, w, 21);  // 4 u2
  ShiftRightExact(e2, w, 2);
  SubtractLonger(e1, e1, w, e4, w);
  SubtractLonger(e1, e1, w, e2, w);
  const Word* u1 = e4;
  const Word* u2 = e2;
  const Word* u3 = e1;
  // Twice the even part at 8 less its sums' terms: -(2^30 - 1) s1 - (2^24
  // - 64) s2 - (2^18 - 2^12) s3.
  SubtractMultiple(e8, w, u1, w, (Word{1} << 30) + 1);
  SubtractMultiple(e8, w, u2, w, (Word{1} << 24) + 64);
  SubtractMultiple(e8, w, u3, w, (Word{1} << 18) + 4096);
  SubtractMultiple(eq, w, eh, w, 80);           // -966735 s1 - 45360 s2
  SubtractMultiple(e8, w, eh, w, 5376);         // -1068242175 s1 - 15422400 s2
  SubtractMultiple(e8, w, eq, w, 340);          // -739552275 s1
  DivideExactPair(e8, 739552275, eq, 2835, w);  // -s1, and 341 (-s1) - 16 s2
  SubtractMultiple(eq, w, e8, w, 341);
  ShiftRightExact(eq, w, 4);  // -s2
  SubtractMultiple(eh, w, e8, w, 1023);
  SubtractMultiple(eh, w, eq, w, 252);  // -48 s3
  ShiftRightExact(eh, w, 4);
  DivideExactBy(eh, 3, w);                         // -s3
  HalveSumAndDifference(e4, e8, w);                // c12, c2
  HalveSumAndDifference(e2, eq, w);                // c10, c4
  HalveSumAndDifference(e1, eh, w);                // c8, c6
  const Word* evens[] = {e8, eq, eh, e1, e2, e4};  // c2, c4, .., c12
  // The odd parts:
  Word* o1 = at.at1;        // c1 + c3 + .. + c13
  Word* o2 = at.at2;        // c1 + 4 c3 + .. + 4^6 c13
  Word* o4 = at.at4;        // c1 + 16 c3 + .. + 16^6 c13
  Word* o8 = at.at8;        // c1 + 64 c3 + .. + 64^6 c13
  Word* oh = at.atHalf;     // 4^6 c1 + 4^5 c3 + .. + c13
  Word* oq = at.atQuarter;  // 16^6 c1 + 16^5 c3 + .. + c13
  Word* oe = at.atEighth;   // 64^6 c1 + 64^5 c3 + .. + c13, once its evens are off
  ShiftRightExact(o1, w, 1);
  ShiftRightExact(o2, w, 2);
  ShiftRightExact(oh, w, 2);
  ShiftRightExact(o4, w, 3);
  ShiftRightExact(oq, w, 3);
  ShiftRightExact(o8, w, 4);
  // 8^14 v(1/8) less its even terms c0 8^14, c2 8^12, .., c14.
  SubtractMultiple(oe, w, c0, c0Words, Word{1} << 42);
  for (std::size_t j = 0; j < 6; ++j) SubtractMultiple(oe, w, evens[j], w, Word{1} << (36 - 6 * j));
  SubtractMultiple(oe, w, c14, c14Words, 1);
  ShiftRightExact(oe, w, 3);
  // With p1 = c1 + c13, p2 = c3 + c11, p3 = c5 + c9 and d1, d2, d3 their
  // differences: o1 = p1 + p2 + p3 + c7, o2 + oh = 4097 p1 + 1028 p2 + 272
  // p3 + 128 c7, o4 + oq = 16777217 p1 + 1048592 p2 + 65792 p3 + 8192 c7,
  // o8 + oe = 68719476737 p1 + 1073741888 p2 + 16781312 p3 + 524288 c7;
  // o2 - oh = -4095 d1 - 1020 d2 - 240 d3, o4 - oq = -16777215 d1 - 1048560
  // d2 - 65280 d3, o8 - oe = -68719476735 d1 - 1073741760 d2 - 16773120 d3.
  AddAndSubtract(o2, oh, o2, oh, w);
  AddAndSubtract(o4, oq, o4, oq, w);
  AddAndSubtract(o8, oe, o8, oe, w);
  SubtractMultiple(o2, w, o1, w, 128);             // 3969 p1 + 900 p2 + 144 p3
  SubtractMultiple(o4, w, o1, w, 8192);            // 16769025 p1 + 1040400 p2 + 57600 p3
  SubtractMultiple(o8, w, o1, w, 524288);          // 68718952449 p1 + 1073217600 p2 + 16257024 p3
  SubtractMultiple(o4, w, o2, w, 400);             // 15181425 p1 + 680400 p2
  SubtractMultiple(o8, w, o2, w, 112896);          // 68270868225 p1 + 971611200 p2
  SubtractMultiple(o8, w, o4, w, 1428);            // 46591793325 p1
  DivideExactPair(o8, 46591793325, o4, 42525, w);  // p1, and 357 p1 + 16 p2
  SubtractMultiple(o4, w, o8, w, 357);
  ShiftRightExact(o4, w, 4);  // p2
  SubtractMultiple(o2, w, o8, w, 3969);
  SubtractMultiple(o2, w, o4, w, 900);  // 144 p3
  ShiftRightExact(o2, w, 4);
  SubtractMultiple(oq, w, oh, w, 272);             // -15663375 d1 - 771120 d2
  SubtractMultiple(oe, w, oh, w, 69888);           // -68433285375 d1 - 1002456000 d2
  SubtractMultiple(oe, w, oq, w, 1300);            // -48070897875 d1
  DivideExactPair(oe, 48070897875, oq, 48195, w);  // -d1, and 325 (-d1) - 16 d2
  SubtractMultiple(oq, w, oe, w, 325);
  ShiftRightExact(oq, w, 4);  // -d2
  SubtractMultiple(oh, w, oe, w, 4095);
  SubtractMultiple(oh, w, oq, w, 1020);  // -240 d3
  ShiftRightExact(oh, w, 4);
  DivideExactPair(o2, 9, oh, 15, w);  // p3, -d3
  SubtractLonger(o1, o1, w, o8, w);
  SubtractLonger(o1, o1, w, o4, w);
  SubtractLonger(o1, o1, w, o2, w);                   // c7
  HalveSumAndDifference(o8, oe, w);                   // c13, c1
  HalveSumAndDifference(o4, oq, w);                   // c11, c3
  HalveSumAndDifference(o2, oh, w);                   // c9, c5
  const Word* odds[] = {oe, oq, oh, o1, o2, o4, o8};  // c1, c3, .., c13
  for (const Word* c : evens) CheckCoefficient(c, w);
  for (const Word* c : odds) CheckCoefficient(c, w);
  PlaceEvenCoefficients(r, rn, k, evens);
  for (std::size_t i = 0; i < std::size(odds); ++i) AddMiddle(r, rn, (2 * i + 1) * k, odds[i], w);
}

}  // namespace tessarin::detail
