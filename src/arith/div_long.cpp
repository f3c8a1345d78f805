// Long division by a divisor below the Barrett cutoff: one quotient word at a
// time, each estimated from the top words and applied by one multiply-add row.
#include <algorithm>

#include "arith/divide_internal.h"
#include "arith/words_internal.h"

namespace tessarin::detail {

bool UsesLongDivision(std::size_t n, const EngineCutoffs& cutoffs) {
  return n >= 2 && n < cutoffs.barrett;
}

// Each quotient word is estimated from the top two words of the partial
// remainder and the top two of the divisor, which leaves it at most two too
// large, and u - q d comes from one multiply-add row by the complement:
// u - q d = u + q (B^n - 1 - d) + q - q B^n.
void LongDivide(Word* u, std::size_t m, Word* q, const LongDivisor& d) {
  const std::size_t n = d.n;
  const Word d1 = d.words[n - 1], d0 = d.words[n - 2];
  Word high = u[n + m - 1];  // the word above the window
  for (std::size_t j = m; j-- > 0;) {
    Word* w = u + j;  // the window is high : w[n-1] ... w[0]
    Word estimate;
    if (high >= d1) {
      estimate = ~Word{0};
    } else {
      Word rest;
      estimate = DivideStep<false>(high, w[n - 1], d1, d.topReciprocal, rest);
      // Knuth's test with the second divisor word. The estimate from the top
      // two words is at most two above the true quotient word (Knuth's
      // theorem B, the divisor being normalised), and the test never fires
      // once the estimate is at or below it: at most two steps down.
      for (int step = 1; DoubleWord{estimate} * d0 > ((DoubleWord{rest} << kWordBits) | w[n - 2]);
           ++step) {
        CheckStep(step, 2);
        --estimate;
        rest += d1;
        if (rest < d1) break;  // rest no longer fits a word: the test holds
      }
    }
    // The estimate comes in as the row's first carry, for the + q.
    Word top = high + AddMultiplyRow(w, d.complement, n, estimate, estimate) - estimate;
    // Negative: the estimate was too large. It is never more than two above the
    // quotient word (the estimate of theorem B, with or without the test), so
    // at most two additions of the divisor bring the window back.
    for (int step = 1; top != 0; ++step) {
      CheckStep(step, 2);
      top += AddWords(w, w, d.words, n);
      --estimate;
    }
    q[j] = estimate;
    high = w[n - 1];  // the top of the next window
  }
  std::fill(u + n, u + n + m, Word{0});
}

}  // namespace tessarin::detail
