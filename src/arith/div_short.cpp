// Division with a quotient much shorter than the divisor: only the tops of
// both can change the quotient, so the tops are divided and one product of
// the quotient and the divisor gives the remainder.
#include <vector>

#include "arith/divide_internal.h"
#include "arith/words_internal.h"

namespace tessarin {

void DivideShortQuotient(const Natural& dividend, const Natural& divisor, Natural& quotient,
                         Natural& remainder, const MultiplyCutoffs& cutoffs) {
  const std::size_t n = divisor.words.size();
  const std::size_t size = dividend.words.size();
  const std::size_t m = size >= n ? size - n + 1 : 0;  // quotient words, at most
  if (m + 2 >= n) {
    Divide(dividend, MakeBigDivisor(divisor, cutoffs), quotient, remainder);
    return;
  }
  // With t low words dropped from both, the quotient q' of the tops is q or
  // q + 1: q <= q' since d >= d' 2^(64 t), and q' < q + 2 since the top of d
  // has m + 2 words while q < 2^(64 m).
  const auto t = static_cast<std::ptrdiff_t>(n - (m + 2));
  const Natural divisorTop{{divisor.words.begin() + t, divisor.words.end()}};
  const Natural dividendTop{{dividend.words.begin() + t, dividend.words.end()}};
  Natural estimate, rest;
  Divide(dividendTop, MakeBigDivisor(divisorTop, cutoffs), estimate, rest);
  if (n + 1 < cutoffs.wrapSplit || 3 * m < n) {  // the product of q' and d is the cheaper
    Natural product;
    Multiply(estimate, divisor, product, cutoffs);
    if (Compare(product, dividend) > 0) {
      Subtract(estimate, Natural{{1}}, estimate);
      Subtract(product, divisor, product);
    }
    Subtract(dividend, product, remainder);
    quotient = std::move(estimate);
    return;
  }
  // a - q' d lies in [-d, d): its value mod 2^(64 wrap) - 1 for wrap > n tells
  // it, a negative one by the words it has at n and above.
  const std::size_t wrap = detail::WrappedSize(n + 1, cutoffs.wrapSplit);
  std::vector<Word> work(4 * wrap + 1 + detail::WrappedScratch(wrap, cutoffs), 0);
  Word* folded = work.data();  // wrap + 1
  detail::WrappedRemainder(folded, wrap, dividend.words.data(), size, estimate.words.data(),
                           estimate.words.size(), divisor.words.data(), n, cutoffs,
                           folded + wrap + 1);
  if (detail::TrimmedSize(folded + n, wrap - n) != 0) {
    // a - q' d + 2^(64 wrap) - 1: q' was one too many; add d back, take 2^(64 wrap) - 1.
    Subtract(estimate, Natural{{1}}, estimate);
    folded[wrap] = detail::AddLonger(folded, folded, wrap, divisor.words.data(), n);
    detail::AddCarry(folded, wrap + 1, 1);
    folded[wrap] = 0;
  }
  remainder.words.assign(folded, folded + n);
  Trim(remainder);
  quotient = std::move(estimate);
}

}  // namespace tessarin
