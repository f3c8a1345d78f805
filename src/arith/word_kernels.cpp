// The portable word kernels: plain loops over a double word, which the
// compiler turns into add-with-carry and wide multiplications where it can.
#include "arith/words_internal.h"

namespace tessarin::detail {

Word AddWordsPortable(Word* r, const Word* a, const Word* b, std::size_t n, Word carry) {
  for (std::size_t i = 0; i < n; ++i) {
    const DoubleWord s = DoubleWord{a[i]} + b[i] + carry;
    r[i] = static_cast<Word>(s);
    carry = static_cast<Word>(s >> kWordBits);
  }
  return carry;
}

Word SubtractWordsPortable(Word* r, const Word* a, const Word* b, std::size_t n, Word borrow) {
  for (std::size_t i = 0; i < n; ++i) {
    const DoubleWord s = DoubleWord{a[i]} - b[i] - borrow;
    r[i] = static_cast<Word>(s);
    borrow = static_cast<Word>(s >> kWordBits) & 1;
  }
  return borrow;
}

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

void AddAndSubtractPortable(Word* sum, Word* difference, const Word* x, const Word* y,
                            std::size_t n) {
  Word carry = 0, borrow = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Word a = x[i], b = y[i];
    const DoubleWord s = DoubleWord{a} + b + carry;
    const DoubleWord d = DoubleWord{a} - b - borrow;
    sum[i] = static_cast<Word>(s);
    difference[i] = static_cast<Word>(d);
    carry = static_cast<Word>(s >> kWordBits);
    borrow = static_cast<Word>(d >> kWordBits) & 1;
  }
}

Word SubtractMultiplyWord(Word* r, const Word* a, std::size_t n, Word m) {
  Word borrow = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const DoubleWord p = DoubleWord{a[i]} * m + borrow;
    const Word low = static_cast<Word>(p);
    borrow = static_cast<Word>(p >> kWordBits) + (r[i] < low ? 1 : 0);
    r[i] -= low;
  }
  return borrow;
}

void AddMultiplyRowsPortable(Word* r, const Word* a, std::size_t an, const Word* b,
                             std::size_t bn) {
  for (std::size_t j = 0; j < bn; ++j) r[an + j] = AddMultiplyWord(r + j, a, an, b[j]);
}

void AddMultiplyTrianglePortable(Word* r, const Word* a, std::size_t n) {
  for (std::size_t i = 2; i < n; ++i) {
    Word* row = r + 2 * i - 1;
    row[n - i] = AddMultiplyWord(row, a + i, n - i, a[i - 1]);
  }
}

// One pass doubles r and adds the squares of the words.
void AddSquaresDoubledPortable(Word* r, const Word* a, std::size_t n) {
  Word shifted = 0, carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Word lo = r[2 * i], hi = r[2 * i + 1];
    const DoubleWord sq = DoubleWord{a[i]} * a[i];
    DoubleWord s = DoubleWord{(lo << 1) | shifted} + static_cast<Word>(sq) + carry;
    r[2 * i] = static_cast<Word>(s);
    s = DoubleWord{(hi << 1) | (lo >> (kWordBits - 1))} + static_cast<Word>(sq >> kWordBits) +
        (s >> kWordBits);
    r[2 * i + 1] = static_cast<Word>(s);
    carry = static_cast<Word>(s >> kWordBits);
    shifted = hi >> (kWordBits - 1);
  }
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
  r = x[n - 1] >> (kWordBits - s);
  for (std::size_t i = n; i-- > 0;) {
    const Word u0 = (x[i] << s) | (i > 0 ? x[i - 1] >> (kWordBits - s) : 0);
    q[i] = DivideStep(r, u0, d.normalized, d.reciprocal, r);
  }
  return r >> s;
}

namespace {

// The word at i of x << s, for 0 <= s < 64: x[i] with the top of x[i - 1].
inline Word ShiftedWord(Word at, Word below, int s) {
  return s == 0 ? at : (at << s) | (below >> (kWordBits - s));
}

}  // namespace

void DivideWordsTwice(Word* x, std::size_t n, const WordDivisor& d, Word& low, Word& high) {
  const int s = d.shift;
  const Word dn = d.normalized, v = d.reciprocal;
  if (n == 0) {
    low = high = 0;
    return;
  }
  // Each division takes the shifted words of its dividend from the top; the
  // first one's quotient replaces x word by word, and the second one reads
  // it a word behind, when the word below it is known too.
  Word r1 = s == 0 ? 0 : x[n - 1] >> (kWordBits - s);
  Word r2 = 0;
  for (std::size_t i = n; i-- > 0;) {
    x[i] = DivideStep(r1, ShiftedWord(x[i], i > 0 ? x[i - 1] : 0, s), dn, v, r1);
    if (i + 1 == n) {
      r2 = s == 0 ? 0 : x[i] >> (kWordBits - s);
    } else {
      x[i + 1] = DivideStep(r2, ShiftedWord(x[i + 1], x[i], s), dn, v, r2);
    }
  }
  x[0] = DivideStep(r2, ShiftedWord(x[0], 0, s), dn, v, r2);
  low = r1 >> s;
  high = r2 >> s;
}

void DivideWordsThrice(Word* x, std::size_t n, const WordDivisor& d,
                       std::array<Word, 3>& remainders) {
  CheckHolds(d.shift == 0);
  const Word dn = d.normalized, v = d.reciprocal;
  Word r0 = 0, r1 = 0, r2 = 0;
  // At step i the first division takes word i, the second word i + 1 and the
  // third word i + 2, each the quotient that the chain before it wrote a step
  // earlier. Only the first two and the last two steps leave words out.
  const auto count = static_cast<std::ptrdiff_t>(n);
  const auto partial = [&](std::ptrdiff_t i) {
    if (i >= 0 && i < count) x[i] = DivideStep(r0, x[i], dn, v, r0);
    if (i + 1 >= 0 && i + 1 < count) x[i + 1] = DivideStep(r1, x[i + 1], dn, v, r1);
    if (i + 2 >= 0 && i + 2 < count) x[i + 2] = DivideStep(r2, x[i + 2], dn, v, r2);
  };
  std::ptrdiff_t i = count - 1;
  for (; i > count - 3 && i >= -2; --i) partial(i);
  CheckHolds(i + 2 < count);  // every word of the steps below is in x
  for (; i >= 0; --i) {
    x[i] = DivideStep(r0, x[i], dn, v, r0);
    x[i + 1] = DivideStep(r1, x[i + 1], dn, v, r1);
    x[i + 2] = DivideStep(r2, x[i + 2], dn, v, r2);
  }
  for (; i >= -2; --i) partial(i);
  remainders = {r0, r1, r2};
}

}  // namespace tessarin::detail
