// The kernel dispatch where no processor-specific kernels are built: every
// row is a portable loop.
#include "arith/words_internal.h"

namespace tessarin::detail {

Word AddWords(Word* r, const Word* a, const Word* b, std::size_t n) {
  return AddWordsPortable(r, a, b, n, 0);
}

Word SubtractWords(Word* r, const Word* a, const Word* b, std::size_t n) {
  return SubtractWordsPortable(r, a, b, n, 0);
}

void AddAndSubtract(Word* sum, Word* difference, const Word* x, const Word* y, std::size_t n) {
  AddAndSubtractPortable(sum, difference, x, y, n);
}

Word MultiplyRow(Word* r, const Word* a, std::size_t n, Word m) {
  return MultiplyWord(r, a, n, m);
}

// The two carries add up without overflow: with B = 2^64, r + a m + carry is at most B^(n+1) - 1,
// so the word carried out fits. Both calls update r, and either order gives the same total.
Word AddMultiplyRow(Word* r, const Word* a, std::size_t n, Word m, Word carry) {
  return AddMultiplyWord(r, a, n, m) + AddCarry(r, n, carry);
}

Word SubtractMultiplyRow(Word* r, const Word* a, std::size_t n, Word m) {
  return SubtractMultiplyWord(r, a, n, m);
}

void AddMultiplyRows(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn) {
  AddMultiplyRowsPortable(r, a, an, b, bn);
}

// The row of a[0] is not added here: r must already hold it, as the rows start at a[1] * a[2].
void AddMultiplyTriangle(Word* r, const Word* a, std::size_t n) {
  AddMultiplyTrianglePortable(r, a, n);
}

// Doubling comes first because a square contains each product a[i] * a[j], i < j, twice but a[i]^2
// once.
void AddSquaresDoubled(Word* r, const Word* a, std::size_t n) {
  AddSquaresDoubledPortable(r, a, n);
}

}  // namespace tessarin::detail
