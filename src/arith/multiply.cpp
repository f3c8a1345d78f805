// The entry points of multiplication and squaring and the choice of method by
// the operands' sizes and the cutoffs: schoolbook, Karatsuba, Toom-3, Toom-4,
// and Toom-4.2 for products of about two to one.
// The entry points size the Karatsuba scratch once per call; each Toom step
// takes its own. Unbalanced products are cut into balanced blocks.
#include <algorithm>
#include <cassert>
#include <vector>

#include "arith/multiply_internal.h"
#include "arith/words_internal.h"

namespace tessarin {

namespace detail {

MultiplyCutoffs Usable(const MultiplyCutoffs& cutoffs) {
  MultiplyCutoffs usable = cutoffs;
  usable.karatsuba = std::max(cutoffs.karatsuba, kMinCutoff);
  usable.squareKaratsuba = std::max(cutoffs.squareKaratsuba, kMinCutoff);
  return usable;
}

void MultiplyBalanced(Word* r, const Word* a, const Word* b, std::size_t n, Word* scratch,
                      const MultiplyCutoffs& cutoffs) {
  if (n < cutoffs.karatsuba) {
    MultiplySchoolbook(r, a, n, b, n);
  } else if (n >= cutoffs.toom4 && ToomFits(n, 4)) {
    MultiplyToom4(r, a, b, n, cutoffs);
  } else if (n >= cutoffs.toom3 && ToomFits(n, 3)) {
    MultiplyToom3(r, a, b, n, cutoffs);
  } else {
    MultiplyKaratsuba(r, a, b, n, scratch, cutoffs);
  }
}

void SquareBalanced(Word* r, const Word* a, std::size_t n, Word* scratch,
                    const MultiplyCutoffs& cutoffs) {
  if (n < cutoffs.squareKaratsuba) {
    SquareSchoolbook(r, a, n);
  } else if (n >= cutoffs.squareToom4 && ToomFits(n, 4)) {
    SquareToom4(r, a, n, cutoffs);
  } else if (n >= cutoffs.squareToom3 && ToomFits(n, 3)) {
    SquareToom3(r, a, n, cutoffs);
  } else {
    SquareKaratsuba(r, a, n, scratch, cutoffs);
  }
}

void MultiplyUnbalanced(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                        Word* scratch, const MultiplyCutoffs& cutoffs) {
  MultiplyBalanced(r, a, b, bn, scratch, cutoffs);
  Word* block = scratch + KaratsubaScratch(bn, cutoffs.karatsuba);
  std::size_t offset = bn;
  for (; offset + bn <= an; offset += bn) {
    MultiplyBalanced(block, a + offset, b, bn, block + 2 * bn, cutoffs);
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
                   const MultiplyCutoffs& given) {
  assert(an >= bn && bn >= 1);
  const MultiplyCutoffs cutoffs = Usable(given);
  const std::size_t cutoff = cutoffs.karatsuba;
  if (bn < cutoff) {
    MultiplySchoolbook(r, a, an, b, bn);
    return;
  }
  if (an == bn) {
    Scratch scratch(KaratsubaScratch(bn, cutoff));
    MultiplyBalanced(r, a, b, bn, scratch.data(), cutoffs);
  } else if (bn > an - an / 2) {
    Scratch scratch(KaratsubaScratch(an, cutoff));
    MultiplyNearlyBalanced(r, a, an, b, bn, scratch.data(), cutoffs);
  } else if (bn >= cutoffs.toom42 && 2 * an <= 5 * bn && Toom42Piece(an, bn) != 0) {
    MultiplyToom42(r, a, an, b, bn, cutoffs);
  } else {
    Scratch scratch(KaratsubaScratch(bn, cutoff) + 2 * bn + KaratsubaScratch(bn, cutoff));
    MultiplyUnbalanced(r, a, an, b, bn, scratch.data(), cutoffs);
  }
}

void SquareWords(Word* r, const Word* a, std::size_t n, const MultiplyCutoffs& given) {
  const MultiplyCutoffs cutoffs = Usable(given);
  if (n < cutoffs.squareKaratsuba) {
    SquareSchoolbook(r, a, n);
    return;
  }
  Scratch scratch(KaratsubaScratch(n, cutoffs.squareKaratsuba));
  SquareBalanced(r, a, n, scratch.data(), cutoffs);
}

}  // namespace detail

// The product goes straight into product's words unless it is an operand,
// so that a product reused from call to call allocates nothing.
void Multiply(const Natural& a, const Natural& b, Natural& product,
              const MultiplyCutoffs& cutoffs) {
  if (IsZero(a) || IsZero(b)) {
    product.words.clear();
    return;
  }
  const Natural& longer = a.words.size() >= b.words.size() ? a : b;
  const Natural& shorter = &longer == &a ? b : a;
  const std::size_t n = a.words.size() + b.words.size();
  if (&product == &a || &product == &b) {
    std::vector<Word> words(n);
    detail::MultiplyWords(words.data(), longer.words.data(), longer.words.size(),
                          shorter.words.data(), shorter.words.size(), cutoffs);
    detail::SetWords(product, std::move(words));
    return;
  }
  product.words.resize(n);
  detail::MultiplyWords(product.words.data(), longer.words.data(), longer.words.size(),
                        shorter.words.data(), shorter.words.size(), cutoffs);
  Trim(product);
}

void Square(const Natural& a, Natural& square, const MultiplyCutoffs& cutoffs) {
  if (IsZero(a)) {
    square.words.clear();
    return;
  }
  if (&square == &a) {
    std::vector<Word> words(2 * a.words.size());
    detail::SquareWords(words.data(), a.words.data(), a.words.size(), cutoffs);
    detail::SetWords(square, std::move(words));
    return;
  }
  square.words.resize(2 * a.words.size());
  detail::SquareWords(square.words.data(), a.words.data(), a.words.size(), cutoffs);
  Trim(square);
}

}  // namespace tessarin
