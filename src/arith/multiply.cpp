// The entry points of multiplication and squaring: they choose the method by
// the operands' sizes and the cutoffs, and size the scratch once per call.
// Unbalanced products are cut into balanced blocks.
#include <algorithm>
#include <cassert>
#include <vector>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin {

namespace detail {

void MultiplyUnbalanced(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                        Word* scratch, const MultiplyCutoffs& cutoffs, std::size_t cutoff) {
  const std::size_t toom = cutoffs.toom3;
  if (bn < cutoff) {
    MultiplySchoolbook(r, a, an, b, bn);
    return;
  }
  MultiplyBalanced(r, a, b, bn, scratch, cutoff, toom);
  Word* block = scratch + KaratsubaScratch(bn, cutoff);
  std::size_t offset = bn;
  for (; offset + bn <= an; offset += bn) {
    MultiplyBalanced(block, a + offset, b, bn, block + 2 * bn, cutoff, toom);
    std::copy(block + bn, block + 2 * bn, r + offset + bn);
    AddLonger(r + offset, r + offset, 2 * bn, block, bn);
  }
  if (offset < an) {
    const std::size_t rest = an - offset;  // 0 < rest < bn
    std::vector<Word> tail(bn + rest);
    MultiplyWords(tail.data(), b, bn, a + offset, rest, cutoffs);
    std::copy(tail.begin() + static_cast<std::ptrdiff_t>(bn), tail.end(), r + offset + bn);
    AddLonger(r + offset, r + offset, bn + rest, tail.data(), bn);
  }
}

void MultiplyWords(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                   const MultiplyCutoffs& cutoffs) {
  assert(an >= bn && bn >= 1);
  const std::size_t cutoff = std::max(cutoffs.karatsuba, kMinCutoff);
  if (bn < cutoff) {
    MultiplySchoolbook(r, a, an, b, bn);
    return;
  }
  if (an == bn) {
    std::vector<Word> scratch(KaratsubaScratch(bn, cutoff));
    MultiplyBalanced(r, a, b, bn, scratch.data(), cutoff, cutoffs.toom3);
  } else if (bn > an - an / 2) {
    std::vector<Word> scratch(KaratsubaScratch(an, cutoff));
    MultiplyNearlyBalanced(r, a, an, b, bn, scratch.data(), cutoffs, cutoff);
  } else {
    std::vector<Word> scratch(KaratsubaScratch(bn, cutoff) + 2 * bn + KaratsubaScratch(bn, cutoff));
    MultiplyUnbalanced(r, a, an, b, bn, scratch.data(), cutoffs, cutoff);
  }
}

void SquareWords(Word* r, const Word* a, std::size_t n, const MultiplyCutoffs& cutoffs) {
  const std::size_t cutoff = std::max(cutoffs.squareKaratsuba, kMinCutoff);
  if (n < cutoff) {
    SquareSchoolbook(r, a, n);
    return;
  }
  std::vector<Word> scratch(KaratsubaScratch(n, cutoff));
  SquareBalanced(r, a, n, scratch.data(), cutoff);
}

}  // namespace detail

void Multiply(const Natural& a, const Natural& b, Natural& product,
              const MultiplyCutoffs& cutoffs) {
  if (IsZero(a) || IsZero(b)) {
    product.words.clear();
    return;
  }
  const Natural& longer = a.words.size() >= b.words.size() ? a : b;
  const Natural& shorter = &longer == &a ? b : a;
  std::vector<Word> words(a.words.size() + b.words.size());
  detail::MultiplyWords(words.data(), longer.words.data(), longer.words.size(),
                        shorter.words.data(), shorter.words.size(), cutoffs);
  detail::SetWords(product, std::move(words));
}

void Square(const Natural& a, Natural& square, const MultiplyCutoffs& cutoffs) {
  if (IsZero(a)) {
    square.words.clear();
    return;
  }
  std::vector<Word> words(2 * a.words.size());
  detail::SquareWords(words.data(), a.words.data(), a.words.size(), cutoffs);
  detail::SetWords(square, std::move(words));
}

}  // namespace tessarin
