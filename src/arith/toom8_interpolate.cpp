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
// eliminations and one pass of exact divisions, the three unknowns' side by
// side. The ends c0 and c14 come off the mirrored pairs' sums and
// differences as c0 + c14 and c0 - c14, and the even terms of the value at
// 1/8 come from the even part at 8 and its system's differences. Powers of
// two are held back where a later step can take them: a division or a
// halving shifts as it goes, and a multiple of a value still to be shifted
// is taken with its multiplier shifted instead, so a value may stand at a
// power of two times what its comment says until then.
//
// Differences can be negative, so from the even and odd parts on the values
// are w-word two's complement. Each coefficient of the square is below 8 B^2
// (B = 2^(64 k)), and every intermediate is a combination of them whose
// multipliers' magnitudes, each times its coefficient's bound, sum to less
// than 2^44 (the largest being the even part at 8): all of it stays far
// inside w = 2k + 2 words, so reduced mod 2^(64 w) nothing is lost. Every
// shift and division checks that it is exact, and every coefficient its
// bound.
#include <array>
#include <cstdint>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {
namespace {

// x = x / 2^bits over n words, 0 < bits < 64, for x in two's complement
// that 2^bits divides.
void ShiftRightExact(Word* x, std::size_t n, int bits) {
  CheckHolds((x[0] & ((Word{1} << bits) - 1)) == 0);
  for (std::size_t i = 0; i + 1 < n; ++i) x[i] = (x[i] >> bits) | (x[i + 1] << (kWordBits - bits));
  x[n - 1] = static_cast<Word>(static_cast<std::int64_t>(x[n - 1]) >> bits);
}

// (x, y) = ((x + y) / 2^bits, (x - y) / 2^bits) over w words in two's
// complement, 0 < bits < 64: two coefficients from x and y that hold their
// sum and difference times 2^(bits - 1).
void HalveSumAndDifference(Word* x, Word* y, std::size_t w, int bits) {
  AddAndSubtract(x, y, x, y, w);
  ShiftRightExact(x, w, bits);
  ShiftRightExact(y, w, bits);
}

// x = x / (d 2^bits) over n words in place, for an odd d and 0 <= bits < 64
// where d 2^bits divides x (two's complement allowed).
struct ExactQuotient {
  Word* x;
  Word d;
  int bits;
};

// One exact division by an odd d, a word at a time: the quotient word is the
// remaining low word times d's inverse mod 2^64, and the high word of its
// product with d goes on as the borrow. Over n words, quotient * d = x +
// borrow 2^(64 n): for x = d q exactly the last borrow is 0 if q >= 0 and
// d - 1 if q < 0, which Check holds to.
class ExactDivision {
 public:
  ExactDivision() = default;
  explicit ExactDivision(Word d) : d_(d), inverse_(InverseOf(d)) {
    CheckHolds(d % 2 == 1 && d * inverse_ == 1);
  }
  Word Step(Word x) {
    const Word q = (x - borrow_) * inverse_;
    const Word under = x < borrow_ ? 1 : 0;
    borrow_ = static_cast<Word>((DoubleWord{q} * d_) >> kWordBits) + under;
    return q;
  }
  void Check(const Word* q, std::size_t n) const {
    const bool negative = (q[n - 1] >> (kWordBits - 1)) != 0;
    CheckHolds(borrow_ == (negative ? d_ - 1 : 0));
  }

 private:
  Word d_ = 1, inverse_ = 1, borrow_ = 0;
};

// Word i of x / 2^bits, read ahead of x's words being written over: the
// word above shifted in, the sign above the top. Shifting the word above
// left by 1 and then by 63 - bits keeps the count below 64 when bits is 0.
inline Word ShiftedWord(const Word* x, std::size_t i, std::size_t n, int bits) {
  const Word above =
      i + 1 < n ? x[i + 1] : static_cast<Word>(static_cast<std::int64_t>(x[n - 1]) >> 63);
  return (x[i] >> bits) | ((above << 1) << (63 - bits));
}

// The exact quotients of lanes, N side by side over n words each: each
// division is a chain of two multiplications per word, and running them
// together takes them at the multiplier's rate rather than its latency.
template <std::size_t N>
void DivideExactly(const std::array<ExactQuotient, N>& lanes, std::size_t n) {
  std::array<ExactDivision, N> by;
  for (std::size_t j = 0; j < N; ++j) {
    by[j] = ExactDivision(lanes[j].d);
    CheckHolds(lanes[j].bits >= 0 && lanes[j].bits < kWordBits);
    CheckHolds((lanes[j].x[0] & ((Word{1} << lanes[j].bits) - 1)) == 0);
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < N; ++j) {
      lanes[j].x[i] = by[j].Step(ShiftedWord(lanes[j].x, i, n, lanes[j].bits));
    }
  }
  for (std::size_t j = 0; j < N; ++j) by[j].Check(lanes[j].x, n);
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
  // c0 + c14 and c0 - c14, in words between c0 and c14 that are free until
  // the coefficients are put in place.
  Word* t = r + 2 * k;
  Word* d = t + w;
  std::copy(c0, c0 + c0Words, t);
  std::fill(t + c0Words, t + w, Word{0});
  std::copy(t, t + w, d);
  CheckHolds(AddLonger(t, t, w, c14, c14Words) == 0);
  SubtractLonger(d, d, w, c14, c14Words);
  // The even parts less c0 and c14, with u1 = c2 + c12, u2 = c4 + c10, u3 =
  // c6 + c8 and s1, s2, s3 their differences:
  Word* e1 = at.atMinus1;
  Word* e2 = at.atMinus2;
  Word* e4 = at.atMinus4;
  Word* e8 = at.atMinus8;
  Word* eh = at.atMinusHalf;
  Word* eq = at.atMinusQuarter;
  SubtractMultiple(e1, w, t, w, 2);  // 2 (u1 + u2 + u3)
  AddAndSubtract(e2, eh, e2, eh, w);
  SubtractMultiple(e2, w, t, w, 32770);  // 8 (1025 u1 + 260 u2 + 80 u3)
  AddMultiple(eh, w, d, w, 32766);       // 8 (-1023 s1 - 252 s2 - 48 s3)
  AddAndSubtract(e4, eq, e4, eq, w);
  SubtractMultiple(e4, w, t, w, 536870914);  // 32 (1048577 u1 + 65552 u2 + 4352 u3)
  AddMultiple(eq, w, d, w, 536870910);       // 32 (-1048575 s1 - 65520 s2 - 3840 s3)
  SubtractMultiple(e8, w, c0, c0Words, 2);
  SubtractMultiple(e8, w, c14, c14Words, Word{1} << 43);  // 128 (c2 + 64 c4 + .. + 64^5 c12)
  // Twice 8^14 v(1/8) less twice its own even terms c2 8^12 + .. + c12 8^2,
  // which are those of the even part at 8 mirrored: that part now, and 128
  // times its differences' share below.
  Word* oe = at.atEighth;
  CheckHolds(ShiftLeftOne(oe, w) == 0);
  SubtractLonger(oe, oe, w, e8, w);
  // The sums.
  SubtractMultiple(e2, w, e1, w, 320);                    // 8 (945 u1 + 180 u2)
  SubtractMultiple(e4, w, e1, w, 69632);                  // 32 (1044225 u1 + 61200 u2)
  SubtractMultiple(e4, w, e2, w, 1360);                   // 32 (722925 u1)
  DivideExactly<2>({{{e4, 722925, 5}, {e2, 45, 3}}}, w);  // u1, 21 u1 + 4 u2
  SubtractMultiple(e2, w, e4, w, 21);
  SubtractMultiple(e1, w, e4, w, 2);
  ShiftRightExact(e2, w, 1);         // 2 u2
  SubtractLonger(e1, e1, w, e2, w);  // 2 u3
  // The even part at 8 less its sums' terms: 64 (-(2^30 - 1) s1 - (2^24 -
  // 64) s2 - (2^18 - 2^12) s3).
  SubtractMultiple(e8, w, e4, w, 68719476800);
  SubtractMultiple(e8, w, e2, w, 536872960);
  SubtractMultiple(e8, w, e1, w, 8519680);
  AddMultiple(oe, w, e8, w, 2);
  SubtractMultiple(oe, w, c0, c0Words, Word{1} << 43);
  SubtractMultiple(oe, w, c14, c14Words, 2);  // twice the odd terms of 8^14 v(1/8)
  // The differences.
  SubtractMultiple(eq, w, eh, w, 320);    // 32 (-966735 s1 - 45360 s2)
  SubtractMultiple(e8, w, eh, w, 43008);  // 64 (-1068242175 s1 - 15422400 s2)
  SubtractMultiple(e8, w, eq, w, 680);    // 64 (-739552275 s1)
  // -s1, -341 s1 - 16 s2, -341 s1 - 84 s2 - 16 s3.
  DivideExactly<3>({{{e8, 739552275, 6}, {eq, 2835, 5}, {eh, 3, 3}}}, w);
  SubtractMultiple(eq, w, e8, w, 341);
  SubtractMultiple(eh, w, e8, w, 341);
  ShiftRightExact(eq, w, 2);            // -4 s2
  SubtractMultiple(eh, w, eq, w, 21);   // -16 s3
  HalveSumAndDifference(e4, e8, w, 1);  // c12, c2
  ShiftRightExact(eq, w, 1);
  HalveSumAndDifference(e2, eq, w, 2);  // c10, c4
  ShiftRightExact(eh, w, 3);
  HalveSumAndDifference(e1, eh, w, 2);             // c8, c6
  const Word* evens[] = {e8, eq, eh, e1, e2, e4};  // c2, c4, .., c12
  // The odd parts, with p1 = c1 + c13, p2 = c3 + c11, p3 = c5 + c9 and d1,
  // d2, d3 their differences: o1 = 2 (p1 + p2 + p3 + c7), and
  Word* o1 = at.at1;
  Word* o2 = at.at2;
  Word* o4 = at.at4;
  Word* o8 = at.at8;
  Word* oh = at.atHalf;
  Word* oq = at.atQuarter;
  AddAndSubtract(o2, oh, o2, oh, w);  // 4 (4097 p1 + 1028 p2 + 272 p3 + 128 c7),
                                      // 4 (-4095 d1 - 1020 d2 - 240 d3)
  AddAndSubtract(o4, oq, o4, oq, w);  // 8 (16777217 p1 + 1048592 p2 + 65792 p3 + 8192 c7),
                                      // 8 (-16777215 d1 - 1048560 d2 - 65280 d3)
  AddAndSubtract(o8, oe, o8, oe, w);  // 16 (68719476737 p1 + 1073741888 p2 + 16781312 p3
                                      // + 524288 c7), 16 (-68719476735 d1 - 1073741760 d2
                                      // - 16773120 d3)
  // The sums.
  SubtractMultiple(o2, w, o1, w, 256);            // 4 (3969 p1 + 900 p2 + 144 p3)
  SubtractMultiple(o4, w, o1, w, 32768);          // 8 (16769025 p1 + 1040400 p2 + 57600 p3)
  SubtractMultiple(o8, w, o1, w, Word{1} << 22);  // 16 (68718952449 p1 + 1073217600 p2
                                                  // + 16257024 p3)
  SubtractMultiple(o4, w, o2, w, 800);            // 8 (15181425 p1 + 680400 p2)
  SubtractMultiple(o8, w, o2, w, 451584);         // 16 (68270868225 p1 + 971611200 p2)
  SubtractMultiple(o8, w, o4, w, 2856);           // 16 (46591793325 p1)
  // The differences.
  SubtractMultiple(oq, w, oh, w, 544);     // 8 (-15663375 d1 - 771120 d2)
  SubtractMultiple(oe, w, oh, w, 279552);  // 16 (-68433285375 d1 - 1002456000 d2)
  SubtractMultiple(oe, w, oq, w, 2600);    // 16 (-48070897875 d1)
  // Both systems' divisions in one pass: p1, 357 p1 + 16 p2, 441 p1 + 100
  // p2 + 16 p3, and -d1, -325 d1 - 16 d2, -273 d1 - 68 d2 - 16 d3.
  DivideExactly<6>({{{o8, 46591793325, 4},
                     {o4, 42525, 3},
                     {o2, 9, 2},
                     {oe, 48070897875, 4},
                     {oq, 48195, 3},
                     {oh, 15, 2}}},
                   w);
  SubtractMultiple(o4, w, o8, w, 357);
  SubtractMultiple(o2, w, o8, w, 441);
  ShiftRightExact(o4, w, 2);           // 4 p2
  SubtractMultiple(o2, w, o4, w, 25);  // 16 p3
  SubtractMultiple(oq, w, oe, w, 325);
  SubtractMultiple(oh, w, oe, w, 273);
  ShiftRightExact(oq, w, 2);           // -4 d2
  SubtractMultiple(oh, w, oq, w, 17);  // -16 d3
  // c7 from the sums, then the coefficients from their sums and differences.
  SubtractMultiple(o1, w, o8, w, 2);
  ShiftRightExact(o4, w, 1);
  SubtractLonger(o1, o1, w, o4, w);
  ShiftRightExact(o2, w, 3);
  SubtractLonger(o1, o1, w, o2, w);
  ShiftRightExact(o1, w, 1);            // c7
  HalveSumAndDifference(o8, oe, w, 1);  // c13, c1
  ShiftRightExact(oq, w, 1);
  HalveSumAndDifference(o4, oq, w, 2);  // c11, c3
  ShiftRightExact(oh, w, 3);
  HalveSumAndDifference(o2, oh, w, 2);                // c9, c5
  const Word* odds[] = {oe, oq, oh, o1, o2, o4, o8};  // c1, c3, .., c13
  for (const Word* c : evens) CheckCoefficient(c, w);
  for (const Word* c : odds) CheckCoefficient(c, w);
  PlaceEvenCoefficients(r, rn, k, evens);
  for (std::size_t i = 0; i < std::size(odds); ++i) AddMiddle(r, rn, (2 * i + 1) * k, odds[i], w);
}

}  // namespace tessarin::detail
