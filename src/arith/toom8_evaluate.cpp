// The Toom-8 square's evaluation: x cut in eight pieces of k words, the top
// one of s, x = x0 + x1 B + .. + x7 B^7 (B = 2^(64 k)), valued at the pairs
// +-1, +-2, +-4, +-8, +-1/2, +-1/4 and the point 1/8. Each pair comes from
// the sum of the even pieces and the sum of the odd ones, each times its
// power of the point: the value at p is their sum, at -p their difference.
// At 1/p the value is scaled by p^7, so that it stays whole: p^7 x(1/p) =
// x0 p^7 + x1 p^6 + .. + x7. The largest values, x(8) and 8^7 x(1/8), are
// below (8^8 - 1) / 7 B < 2^22 B: every value fits in k + 1 words.
#include <array>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

Toom8Values LayToom8Values(Word* at, std::size_t step) {
  return {at,
          at + step,
          at + 2 * step,
          at + 3 * step,
          at + 4 * step,
          at + 5 * step,
          at + 6 * step,
          at + 7 * step,
          at + 8 * step,
          at + 9 * step,
          at + 10 * step,
          at + 11 * step,
          at + 12 * step};
}

void EvaluateToom8(const Word* x, std::size_t k, std::size_t s, const Toom8Values& values,
                   Word* t) {
  const std::size_t e = k + 1;
  Word* even = t;
  Word* odd = t + e;
  // The factors of the even pieces (x0, x2, x4, x6) and of the odd ones (x1,
  // x3, x5, x7) at each pair.
  struct Pair {
    std::array<Word, 4> even, odd;
    Word* at;
    Word* atMinus;
  };
  const std::array<Pair, 6> pairs{{
      {{1, 1, 1, 1}, {1, 1, 1, 1}, values.at1, values.atMinus1},
      {{1, 4, 16, 64}, {2, 8, 32, 128}, values.at2, values.atMinus2},
      {{1, 16, 256, 4096}, {4, 64, 1024, 16384}, values.at4, values.atMinus4},
      {{1, 64, 4096, 262144}, {8, 512, 32768, 2097152}, values.at8, values.atMinus8},
      {{128, 32, 8, 2}, {64, 16, 4, 1}, values.atHalf, values.atMinusHalf},
      {{16384, 1024, 64, 4}, {4096, 256, 16, 1}, values.atQuarter, values.atMinusQuarter},
  }};
  for (const Pair& pair : pairs) {
    CombineAlternatePieces(even, x, k, s, 0, pair.even);
    CombineAlternatePieces(odd, x, k, s, 1, pair.odd);
    CheckHolds(AddWords(pair.at, even, odd, e) == 0);
    AbsoluteDifference(pair.atMinus, even, e, odd, e);
  }
  CombineAlternatePieces<4>(even, x, k, s, 0, {2097152, 32768, 512, 8});
  CombineAlternatePieces<4>(odd, x, k, s, 1, {262144, 4096, 64, 1});
  CheckHolds(AddWords(values.atEighth, even, odd, e) == 0);
}

}  // namespace tessarin::detail
