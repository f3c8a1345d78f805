// The Toom interpolations: from the products at the points back to the
// product's coefficients c0.., which are then added into place at multiples
// of k words. Each sequence keeps every intermediate a non-negative
// combination of the coefficients, so all of it is natural arithmetic on
// 2k + 2 words, and its divisions by 2, 4, 3 and 15 are exact.
#include <algorithm>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {
namespace {

// r = x * 2^bits over n words, 0 < bits < 64; returns the bits shifted out.
// r may be x.
Word ShiftLeftInto(Word* r, const Word* x, std::size_t n, int bits) {
  const Word out = x[n - 1] >> (kWordBits - bits);
  for (std::size_t i = n; i-- > 1;) r[i] = (x[i] << bits) | (x[i - 1] >> (kWordBits - bits));
  r[0] = x[0] << bits;
  return out;
}

// x = x / 2^bits over n words, 0 < bits < 64, rounded down.
void ShiftRightBits(Word* x, std::size_t n, int bits) {
  for (std::size_t i = 0; i + 1 < n; ++i) x[i] = (x[i] >> bits) | (x[i + 1] << (kWordBits - bits));
  x[n - 1] >>= bits;
}

}  // namespace

void SubtractMultiple(Word* r, std::size_t rn, const Word* x, std::size_t xn, Word m) {
  if (m == 1) {
    SubtractLonger(r, r, rn, x, xn);
    return;
  }
  SubtractBorrow(r + xn, rn - xn, SubtractMultiplyRow(r, x, xn, m));
}

void AddMultiple(Word* r, std::size_t rn, const Word* x, std::size_t xn, Word m) {
  AddCarry(r + xn, rn - xn, AddMultiplyRow(r, x, xn, m));
}

void SplitEvenOdd(Word* plus, Word* minus, bool negative, std::size_t w) {
  if (negative) {
    AddAndSubtract(plus, minus, plus, minus, w);
  } else {
    AddAndSubtract(minus, plus, plus, minus, w);
  }
}

// Bodrato's sequence for the points 0, 1, -1, 2 and infinity.
void InterpolateToom3(Word* r, std::size_t k, std::size_t infWords, Word* v1, Word* vm1,
                      bool negative, Word* v2) {
  const std::size_t rn = 4 * k + infWords, w = 2 * k + 2;
  const Word* v0 = r;
  const Word* vinf = r + 4 * k;
  // With c0..c4 the coefficients: v2 = (v2 - vm1) / 3 = c1 + c2 + 3 c3 + 5 c4.
  if (negative) {
    AddWords(v2, v2, vm1, w);
  } else {
    SubtractWords(v2, v2, vm1, w);
  }
  DivideExact<3>(v2, w);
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
  SubtractLonger(v2, v2, w, vinf, infWords);
  SubtractLonger(v2, v2, w, vinf, infWords);  // c3
  SubtractLonger(v1, v1, w, vinf, infWords);  // c2
  SubtractWords(vm1, vm1, v2, w);             // c1
  const Word* evens[] = {v1};
  PlaceEvenCoefficients(r, rn, k, evens);
  AddMiddle(r, rn, k, vm1, w);
  AddMiddle(r, rn, 3 * k, v2, w);
}

// The points 0, 1, -1, 2, -2, 1/2 and infinity. The pairs at 1 and -1 and at
// 2 and -2 split into even and odd parts; the even ones, less c0 and c6, give
// c2 + c4 and c2 + 4 c4; the odd ones, with the value at 1/2 less its even
// terms, give c1 + c3 + c5, c1 + 4 c3 + 16 c5 and 16 c1 + 4 c3 + c5.
void InterpolateToom4(Word* r, std::size_t k, std::size_t s, const Toom4Products& v, Word* t) {
  const std::size_t rn = 2 * (3 * k + s), w = 2 * k + 2;
  const Word* c0 = r;
  const Word* c6 = r + 6 * k;
  Word* odd1 = v.at1;
  Word* even1 = v.atMinus1;
  Word* odd2 = v.at2;
  Word* even2 = v.atMinus2;
  Word* half = v.atHalf;
  SplitEvenOdd(odd1, even1, v.negative1, w);
  ShiftRightOne(odd1, w);   // c1 + c3 + c5
  ShiftRightOne(even1, w);  // c0 + c2 + c4 + c6
  SplitEvenOdd(odd2, even2, v.negative2, w);
  ShiftRightBits(odd2, w, 2);  // c1 + 4 c3 + 16 c5
  ShiftRightOne(even2, w);     // c0 + 4 c2 + 16 c4 + 64 c6
  SubtractLonger(even1, even1, w, c0, 2 * k);
  SubtractLonger(even1, even1, w, c6, 2 * s);  // c2 + c4
  SubtractLonger(even2, even2, w, c0, 2 * k);
  ShiftRightBits(even2, w, 2);
  t[2 * s] = ShiftLeftInto(t, c6, 2 * s, 4);
  SubtractLonger(even2, even2, w, t, 2 * s + 1);  // c2 + 4 c4
  SubtractWords(even2, even2, even1, w);
  DivideExact<3>(even2, w);               // c4
  SubtractWords(even1, even1, even2, w);  // c2
  // half = (64 c0 + 32 c1 + 16 c2 + 8 c3 + 4 c4 + 2 c5 + c6 - the even terms) / 2.
  SubtractLonger(half, half, w, c6, 2 * s);
  t[2 * k] = ShiftLeftInto(t, c0, 2 * k, 6);
  SubtractLonger(half, half, w, t, 2 * k + 1);
  ShiftLeftInto(t, even1, w, 2);
  AddWords(t, t, even2, w);
  ShiftLeftInto(t, t, w, 2);
  SubtractWords(half, half, t, w);
  ShiftRightOne(half, w);  // 16 c1 + 4 c3 + c5
  // 17 (c1 + c3 + c5) - (c1 + 4 c3 + 16 c5) - (16 c1 + 4 c3 + c5) = 9 c3.
  Word* c3 = t;
  ShiftLeftInto(c3, odd1, w, 4);
  AddWords(c3, c3, odd1, w);
  SubtractWords(c3, c3, odd2, w);
  SubtractWords(c3, c3, half, w);
  DivideExact<3>(c3, w);  // 3 c3
  SubtractWords(odd2, odd2, odd1, w);
  SubtractWords(odd2, odd2, c3, w);
  DivideExact<15>(odd2, w);  // c5
  SubtractWords(half, half, odd1, w);
  SubtractWords(half, half, c3, w);
  DivideExact<15>(half, w);  // c1
  DivideExact<3>(c3, w);     // c3
  const Word* evens[] = {even1, even2};
  PlaceEvenCoefficients(r, rn, k, evens);
  AddMiddle(r, rn, k, half, w);
  AddMiddle(r, rn, 3 * k, c3, w);
  AddMiddle(r, rn, 5 * k, odd2, w);
}

}  // namespace tessarin::detail
