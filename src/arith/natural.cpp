// Natural numbers over the word kernels: the small operations that size,
// allocate and trim. The product and division families have files of their
// own.
#include "arith/natural.h"

#include <bit>

#include "arith/words_internal.h"

namespace tessarin {

using detail::DoubleWord;

void Trim(Natural& x) {
  // Resizing to the trimmed size leaves an all-zero number empty, the form IsZero tests for.
  x.words.resize(detail::TrimmedSize(x.words.data(), x.words.size()));
}

bool IsZero(const Natural& x) {
  return x.words.empty();
}

int Compare(const Natural& a, const Natural& b) {
  // With no leading zero words, the longer number is the larger; only equal lengths need a word
  // comparison.
  if (a.words.size() != b.words.size()) return a.words.size() < b.words.size() ? -1 : 1;
  return detail::CompareWords(a.words.data(), b.words.data(), a.words.size());
}

void MultiplyAddWord(Natural& x, Word factor, Word addend) {
  auto& w = x.words;
  Word top = detail::MultiplyRow(w.data(), w.data(), w.size(), factor);
  // For n words the result is at most 2^(64 n) * (2^64 - 1), so top cannot wrap.
  top += detail::AddCarry(w.data(), w.size(), addend);  // x * factor + addend fits one word more
  w.push_back(top);
  Trim(x);
}

WordDivisor MakeWordDivisor(Word divisor) {
  // A zero divisor would give a shift of 64, which is undefined on a 64-bit word.
  detail::CheckHolds(divisor != 0);
  WordDivisor d;
  d.divisor = divisor;
  d.shift = std::countl_zero(divisor);
  d.normalized = divisor << d.shift;
  // With its top bit set, normalized makes this quotient lie between 2^64 and 2^65 - 1, so the
  // cast drops exactly 2^64: for divisor 1, normalized is 2^63 and the reciprocal 2^64 - 1.
  d.reciprocal = static_cast<Word>(~DoubleWord{0} / d.normalized);  // less 2^64: the low word
  return d;
}

Word DivideByWord(Natural& x, const WordDivisor& d) {
  const Word remainder = detail::DivideWords(x.words.data(), x.words.data(), x.words.size(), d);
  Trim(x);
  return remainder;
}

void Add(const Natural& a, const Natural& b, Natural& sum) {
  const Natural& longer = a.words.size() >= b.words.size() ? a : b;
  const Natural& shorter = &longer == &a ? b : a;
  // A separate buffer keeps both operands intact while they are read, since sum may be either.
  std::vector<Word> words(longer.words.size() + 1);
  words.back() = detail::AddLonger(words.data(), longer.words.data(), longer.words.size(),
                                   shorter.words.data(), shorter.words.size());
  sum.words = std::move(words);
  Trim(sum);
}

void Subtract(const Natural& a, const Natural& b, Natural& difference) {
  detail::CheckBound(b.words.size(), a.words.size());
  std::vector<Word> words(a.words.size());
  const Word borrow = detail::SubtractLonger(words.data(), a.words.data(), a.words.size(),
                                             b.words.data(), b.words.size());
  detail::CheckHolds(borrow == 0);  // a >= b
  difference.words = std::move(words);
  // Cancellation can clear top words: 2^64 - 1 leaves a zero second word.
  Trim(difference);
}

}  // namespace tessarin
