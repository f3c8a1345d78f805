// Division with a quotient much shorter than the divisor. A quotient of few
// words times the divisor's is long division by the whole divisor; a longer
// one is divided by the divisor's top words alone and corrected by one
// product of it and the rest. Where the wrapped product pays, only the tops
// of both are divided and the remainder comes from the product mod
// 2^(64 w) - 1. The dividend is divided in the remainder's own words, the
// rest in one buffer, on the stack when the numbers are small.
#include <algorithm>
#include <bit>

#include "arith/divide_internal.h"
#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin {
namespace {

// Quotient words times divisor words up to which the whole divisor's long
// division costs less than a top block's: measured on x86-64, where the
// product's rows run two at a time but the top block's own division, the
// scratch and the extra subtraction cost about as much as a few hundred
// multiply-adds.
constexpr std::size_t kWholeRowWords = 1024;

// Word i of w shifted up by s bits (s < 64), words past either end being 0.
Word ShiftedWord(const std::vector<Word>& w, std::size_t i, int s) {
  const Word at = i < w.size() ? w[i] : 0;
  if (s == 0) return at;
  const Word below = i > 0 && i - 1 < w.size() ? w[i - 1] : 0;
  return (at << s) | (below >> (kWordBits - s));
}

// Whether the remainder comes from a product mod 2^(64 wrap) - 1 rather than
// the whole product of the quotient and the divisor.
bool WrapsRemainder(std::size_t n, std::size_t m, const EngineCutoffs& cutoffs) {
  return n + 1 >= cutoffs.wrapSplit && 3 * m >= n;
}

// The buffer's parts, in words: the tops, the quotient of the tops, and then
// either their division's scratch or the remainder's product.
struct ShortLayout {
  std::size_t top, dividendTop, estimate, rest;
};

// For the quotient of m words at most and qwords words of the tops' quotient
// (the shifted dividend's top less the divisor's, plus one), of which the
// top one may be zero.
ShortLayout Layout(std::size_t n, std::size_t m, std::size_t qwords, const EngineCutoffs& cutoffs) {
  const std::size_t top = m + 2, dividendTop = 2 * m + 2;
  const std::size_t estimate = dividendTop - top + 1;
  std::size_t product = 0;
  if (WrapsRemainder(n, m, cutoffs)) {
    const std::size_t wrap = detail::WrappedSize(n + 1, cutoffs.wrapSplit);
    product = 4 * wrap + 1 + detail::WrappedScratch(wrap, cutoffs);
  } else {
    for (const std::size_t qn : {qwords, qwords - 1}) {
      if (qn == 0) continue;
      product = std::max(product, n + qn + detail::ProductScratch(n, qn, detail::Usable(cutoffs)));
    }
  }
  const std::size_t division = detail::BlocksScratch(qwords, top, cutoffs);
  return {top, dividendTop, estimate, std::max(division, product)};
}

// q' = the quotient of the tops, of n - t words shifted as the divisor's top
// word needs; returns its size without leading zeros.
std::size_t DivideTops(const Natural& dividend, const Natural& divisor, std::size_t t,
                       const ShortLayout& at, Word* buffer, const EngineCutoffs& cutoffs) {
  const int s = std::countl_zero(divisor.words.back());
  Word* top = buffer;
  Word* complement = top + at.top;
  Word* u = complement + at.top;  // dividendTop words and a zero above them
  Word* estimate = u + at.dividendTop + 1;
  for (std::size_t i = 0; i < at.top; ++i) {
    top[i] = ShiftedWord(divisor.words, t + i, s);
    complement[i] = ~top[i];
  }
  for (std::size_t i = 0; i <= at.dividendTop; ++i) u[i] = ShiftedWord(dividend.words, t + i, s);
  std::fill(estimate, estimate + at.estimate, Word{0});
  const std::size_t size = detail::TrimmedSize(u, at.dividendTop);
  const detail::LongDivisor d{top, complement, at.top, MakeWordDivisor(top[at.top - 1]).reciprocal};
  detail::DivideInBlocks(u, size, estimate, d, estimate + at.estimate, cutoffs);
  return detail::TrimmedSize(estimate, at.estimate);
}

// The remainder a - q' d by the whole product; q' one too many takes one
// divisor back.
void RemainderByProduct(const Natural& dividend, const Natural& divisor, Word* estimate,
                        std::size_t qn, Word* work, Natural& remainder,
                        const EngineCutoffs& cutoffs) {
  const std::size_t n = divisor.words.size(), size = dividend.words.size();
  Word* product = work;  // n + qn words, its scratch after them
  detail::MultiplyWords(product, divisor.words.data(), n, estimate, qn, product + n + qn, cutoffs);
  std::size_t pn = detail::TrimmedSize(product, n + qn);
  const bool above =
      pn > size || (pn == size && detail::CompareWords(product, dividend.words.data(), size) > 0);
  if (above) {
    detail::SubtractBorrow(estimate, qn, 1);
    detail::SubtractLonger(product, product, pn, divisor.words.data(), n);
    pn = detail::TrimmedSize(product, pn);
  }
  // a - q' d is now in [0, d): it is below the dividend, so pn <= size.
  remainder.words.resize(size);
  detail::SubtractLonger(remainder.words.data(), dividend.words.data(), size, product, pn);
  Trim(remainder);
}

// The remainder a - q' d, which lies in [-d, d), by its value mod
// 2^(64 wrap) - 1 for wrap > n: a negative one shows in the words at n and
// above.
void RemainderByWrap(const Natural& dividend, const Natural& divisor, Word* estimate,
                     std::size_t qn, Word* work, Natural& remainder, const EngineCutoffs& cutoffs) {
  const std::size_t n = divisor.words.size();
  const std::size_t wrap = detail::WrappedSize(n + 1, cutoffs.wrapSplit);
  Word* folded = work;  // wrap + 1
  detail::WrappedRemainder(folded, wrap, dividend.words.data(), dividend.words.size(), estimate, qn,
                           divisor.words.data(), n, cutoffs, folded + wrap + 1);
  if (detail::TrimmedSize(folded + n, wrap - n) != 0) {
    // a - q' d + 2^(64 wrap) - 1: q' was one too many; add d back, take 2^(64 wrap) - 1.
    detail::SubtractBorrow(estimate, qn, 1);
    folded[wrap] = detail::AddLonger(folded, folded, wrap, divisor.words.data(), n);
    detail::AddCarry(folded, wrap + 1, 1);
    folded[wrap] = 0;
  }
  remainder.words.assign(folded, folded + n);
  Trim(remainder);
}

// Whether a quotient of qn words is divided by long division with the whole
// divisor of n words: qn rows of n words, where the top block's division and
// product have overheads of their own.
bool LongDividesWhole(std::size_t qn, std::size_t n) {
  return qn * n <= kWholeRowWords;
}

// The division as a top block of the whole: the dividend, shifted as the
// divisor's top word needs, into the remainder's own words, the divisor
// shifted into the buffer (or used as it is when its top bit is set). Its
// top qn + 1 words divide, one product of the quotient and the rest corrects,
// and the remainder is shifted back where it lies: the product leaves out the
// words of the divisor that its top already took.
void DivideAsTopBlock(const Natural& dividend, const Natural& divisor, Natural& quotient,
                      Natural& remainder, const EngineCutoffs& cutoffs) {
  const std::size_t n = divisor.words.size(), size = dividend.words.size();
  const int s = std::countl_zero(divisor.words.back());
  auto& w = remainder.words;
  w.resize(size + 1);
  w[size] = detail::ShiftUp(w.data(), dividend.words.data(), size, s);
  const std::size_t top = w[size] != 0 ? size + 1 : size;
  // The top n words of w are below 2 d: the quotient's top word is 0 or 1,
  // and below it qn words with w < d 2^(64 qn), 0 <= qn <= size + 1 - n < n.
  const std::size_t qn = top - n;
  const bool whole = LongDividesWhole(qn, n);
  const std::size_t rest = qn == 0 ? 0 : whole ? n : detail::TopBlockScratch(qn, n, cutoffs);
  detail::Scratch buffer((s != 0 ? n : 0) + rest);
  const Word* d = divisor.words.data();
  Word* scratch = buffer.data();
  if (s != 0) {
    detail::ShiftUp(scratch, d, n, s);
    d = scratch;
    scratch += n;
  }
  auto& q = quotient.words;
  q.resize(qn + 1);
  q[qn] = detail::CompareWords(w.data() + qn, d, n) >= 0 ? 1 : 0;
  if (q[qn] != 0) detail::SubtractWords(w.data() + qn, w.data() + qn, d, n);
  const Word topReciprocal = MakeWordDivisor(d[n - 1]).reciprocal;
  if (qn > 0 && whole) {
    std::transform(d, d + n, scratch, [](Word word) { return ~word; });
    detail::LongDivide(w.data(), qn, q.data(), {d, scratch, n, topReciprocal});
  } else if (qn > 0) {
    detail::DivideTopBlock(w.data(), qn, q.data(), d, n, topReciprocal, scratch, cutoffs);
  }
  detail::ShiftDown(w.data(), w.data(), n, s);
  w.resize(n);
  Trim(remainder);
  q.resize(detail::TrimmedSize(q.data(), q.size()));
}

}  // namespace

void DivideShortQuotient(const Natural& dividend, const Natural& divisor, Natural& quotient,
                         Natural& remainder, const EngineCutoffs& cutoffs) {
  const std::size_t n = divisor.words.size();
  const std::size_t size = dividend.words.size();
  const std::size_t m = size >= n ? size - n + 1 : 0;  // quotient words, at most
  if (m + 2 >= n) {
    Divide(dividend, MakeBigDivisor(divisor, cutoffs), quotient, remainder);
    return;
  }
  if (size < n) {
    remainder.words = dividend.words;
    quotient.words.clear();
    return;
  }
  if (!WrapsRemainder(n, m, cutoffs)) {
    DivideAsTopBlock(dividend, divisor, quotient, remainder, cutoffs);
    return;
  }
  // With t low words dropped from both (after both are shifted as the
  // divisor's top word needs), the quotient q' of the tops is q or q + 1: q <=
  // q' since d >= d' 2^(64 t), and q' < q + 2 since the top of d has m + 2
  // words while q < 2^(64 m). The tops are divided recursively, whatever the
  // Barrett cutoff: their divisor serves this once.
  const std::size_t t = n - (m + 2);
  // The shifted dividend has size + 1 words, the top one zero when the
  // shift leaves its top word's bits in place.
  const int s = std::countl_zero(divisor.words.back());
  const bool spills = s > 0 && (dividend.words.back() >> (kWordBits - s)) != 0;
  const std::size_t shiftedTop = size + (spills ? 1 : 0) - t;
  const ShortLayout at = Layout(n, m, shiftedTop - (m + 2) + 1, cutoffs);
  detail::Scratch buffer(2 * at.top + at.dividendTop + 1 + at.estimate + at.rest);
  const std::size_t qn = DivideTops(dividend, divisor, t, at, buffer.data(), cutoffs);
  Word* estimate = buffer.data() + 2 * at.top + at.dividendTop + 1;
  Word* work = estimate + at.estimate;
  if (qn == 0) {
    remainder.words = dividend.words;
    quotient.words.clear();
    return;
  }
  if (WrapsRemainder(n, m, cutoffs)) {
    RemainderByWrap(dividend, divisor, estimate, qn, work, remainder, cutoffs);
  } else {
    RemainderByProduct(dividend, divisor, estimate, qn, work, remainder, cutoffs);
  }
  quotient.words.assign(estimate, estimate + detail::TrimmedSize(estimate, qn));
}

}  // namespace tessarin
