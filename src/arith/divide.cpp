// Division by a large divisor used many times: the divisor is prepared once
// (trailing zero words set aside, the rest normalised, and a reciprocal or
// the complement made for it), then each dividend is shifted alike and
// divided recursively (down to long division) or by Barrett steps.
#include <algorithm>
#include <bit>

#include "arith/divide_internal.h"
#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin {

namespace {

// remainder = the n normalised words rest shifted back, above the dividend's
// low zeroWords words; remainder may be the dividend a.
void SetRemainder(const std::vector<Word>& a, const BigDivisor& d, const Word* rest,
                  Natural& remainder) {
  const std::size_t n = d.normalized.size();
  const std::size_t z = d.zeroWords;
  auto& r = remainder.words;
  r.resize(z + n);
  if (&r != &a) std::copy(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(z), r.begin());
  detail::ShiftDown(r.data() + z, rest, n, d.shift);
  Trim(remainder);
}

// y (m + 2 words) = the dividend's m words above the zero words, shifted as
// the divisor was, with a zero word above them.
void ShiftDividend(const std::vector<Word>& a, const BigDivisor& d, std::size_t m, Word* y) {
  y[m] = detail::ShiftUp(y, a.data() + d.zeroWords, m, d.shift);
  y[m + 1] = 0;
}

// Below this many words a long division without a caller's scratch keeps its
// buffers on the stack: the many small divisions allocate nothing.
constexpr std::size_t kStackWords = 256;

}  // namespace

BigDivisor MakeBigDivisor(const Natural& divisor, const EngineCutoffs& cutoffs) {
  return MakeBigDivisor(divisor.words, 0, cutoffs);
}

BigDivisor MakeBigDivisor(std::span<const Word> w, std::size_t zeroWords,
                          const EngineCutoffs& cutoffs) {
  detail::CheckHolds(!w.empty() && w.back() != 0);
  BigDivisor d;
  d.cutoffs = cutoffs;
  while (w[d.zeroWords] == 0) ++d.zeroWords;
  const std::size_t n = w.size() - d.zeroWords;
  d.shift = std::countl_zero(w.back());
  d.normalized.assign(w.begin() + static_cast<std::ptrdiff_t>(d.zeroWords), w.end());
  if (d.shift) {
    for (std::size_t i = n; i-- > 1;) {
      d.normalized[i] =
          (d.normalized[i] << d.shift) | (d.normalized[i - 1] >> (kWordBits - d.shift));
    }
    d.normalized[0] <<= d.shift;
  }
  d.top = MakeWordDivisor(d.normalized.back());
  d.zeroWords += zeroWords;
  if (detail::UsesLongDivision(n, cutoffs)) {
    d.complement.resize(n);
    std::transform(d.normalized.begin(), d.normalized.end(), d.complement.begin(),
                   [](Word word) { return ~word; });
    return d;
  }
  d.reciprocal.resize(n + 1);
  detail::Reciprocal(d.reciprocal.data(), d.normalized.data(), n, cutoffs);
  return d;
}

void Divide(const Natural& dividend, const BigDivisor& d, Natural& quotient, Natural& remainder,
            DivisionScratch& scratch) {
  const std::size_t n = d.normalized.size();
  const std::size_t z = d.zeroWords;
  const auto& a = dividend.words;
  if (a.size() < z + n) {  // below the divisor's size: no quotient
    remainder.words = a;
    quotient.words.clear();
    return;
  }
  const std::size_t m = a.size() - z;
  auto& y = scratch.shifted;
  y.resize(m + 2);
  ShiftDividend(a, d, m, y.data());
  auto& q = scratch.quotient;
  if (!d.complement.empty()) {
    const std::size_t top = detail::TrimmedSize(y.data(), m + 1);
    q.assign(top >= n ? top - n + 1 : 0, 0);
    if (top >= n) detail::DivideBelowBarrett(y.data(), top, q.data(), d, scratch.work);
  } else {
    detail::DivideBarrett(y.data(), m + 1, q, d, scratch.window, scratch.work);
  }
  SetRemainder(a, d, y.data(), remainder);  // the low n words of y; before a may change
  // Copied, not swapped: each buffer keeps the capacity it grew to, so that a
  // caller dividing again and again stops allocating after its largest case.
  // Room for a quotient of the divisor's length, as a dividend of up to twice
  // it gives, comes with the first: a caller's small first case then does not
  // leave it to grow again.
  quotient.words.reserve(std::max(q.size(), z + n + 1));
  quotient.words.assign(
      q.begin(), q.begin() + static_cast<std::ptrdiff_t>(detail::TrimmedSize(q.data(), q.size())));
}

void Divide(const Natural& dividend, const BigDivisor& d, Natural& quotient, Natural& remainder) {
  const std::size_t n = d.normalized.size();
  const auto& a = dividend.words;
  const std::size_t m = a.size() >= d.zeroWords + n ? a.size() - d.zeroWords : 0;
  if (d.complement.empty() || m == 0 || m + 2 > kStackWords) {
    DivisionScratch scratch;
    Divide(dividend, d, quotient, remainder, scratch);
    return;
  }
  detail::Scratch shifted(m + 2);
  Word* y = shifted.data();
  ShiftDividend(a, d, m, y);
  const std::size_t top = detail::TrimmedSize(y, m + 1);  // at least m >= n
  const std::size_t qn = top - n + 1;
  // The quotient goes straight into its own words, unless they are the
  // dividend's, which the remainder still reads.
  const bool direct = &quotient.words != &a;
  detail::Scratch work((direct ? 0 : qn) + detail::BlocksScratch(qn, n, d.cutoffs));
  if (direct) quotient.words.resize(qn);
  Word* q = direct ? quotient.words.data() : work.data();  // every word written by the division
  const detail::LongDivisor divisor{d.normalized.data(), d.complement.data(), n, d.top.reciprocal};
  detail::DivideInBlocks(y, top, q, divisor, work.data() + (direct ? 0 : qn), d.cutoffs);
  SetRemainder(a, d, y, remainder);  // the low n words of y; before a may change
  if (direct) {
    quotient.words.resize(detail::TrimmedSize(q, qn));
  } else {
    quotient.words.assign(q, q + detail::TrimmedSize(q, qn));
  }
}

}  // namespace tessarin
