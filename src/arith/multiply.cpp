// The entry points of multiplication and squaring and the choice of method by
// the operands' sizes and the cutoffs: schoolbook, Karatsuba, Toom-3, Toom-4,
// Toom-6, Toom-8 for squares, and Toom-4.2 for products of about two to one.
// One scratch buffer serves a whole product: the entry points size it by the
// recursion's deepest path, or take the caller's. Unbalanced products are cut
// into balanced blocks.
#include <algorithm>
#include <vector>

#include "arith/multiply_internal.h"
#include "arith/natural.h"
#include "arith/words_internal.h"

namespace tessarin {

namespace detail {

// Only the two Karatsuba cutoffs are raised. With a lower one, a single word would be split into
// halves of 1 and 0 words, and the recursion on the 1 would never end. Applying this twice changes
// nothing, so MultiplyWords may do so again to cutoffs already raised.
EngineCutoffs Usable(const EngineCutoffs& cutoffs) {
  EngineCutoffs usable = cutoffs;
  usable.karatsuba = std::max(cutoffs.karatsuba, kMinCutoff);
  usable.squareKaratsuba = std::max(cutoffs.squareKaratsuba, kMinCutoff);
  return usable;
}

namespace {

// The Karatsuba and Toom steps' own words: the operands' differences or
// values and the products at the points, ahead of the scratch they pass on.
std::size_t KaratsubaWords(std::size_t n) {
  // Four times the longer half, plus one: for n = 7 the halves are 4 and 3 words, which makes 17.
  return 4 * (n - n / 2) + 1;
}

bool TakesToom8(std::size_t n, std::size_t cutoff) {
  return n >= cutoff && ToomFits(n, 8);
}

// Reaching the cutoff is not enough. Seven words in six pieces would need k = 2, and five such
// pieces already pass the end, so 7 falls through to Toom-4, where three pieces of 2 leave a top
// one of 1.
bool TakesToom6(std::size_t n, std::size_t cutoff) {
  return n >= cutoff && ToomFits(n, 6);
}

bool TakesToom4(std::size_t n, std::size_t cutoff) {
  return n >= cutoff && ToomFits(n, 4);
}

bool TakesToom3(std::size_t n, std::size_t cutoff) {
  return n >= cutoff && ToomFits(n, 3);
}

bool TakesToom42(std::size_t an, std::size_t bn, const EngineCutoffs& cutoffs) {
  // The ratio stops at 5 to 2: 250 by 100 words passes, 251 by 100 does not. Both callers have
  // already taken out the shapes where bn exceeds half of an, rounded up.
  return bn >= cutoffs.toom42 && 2 * an <= 5 * bn && Toom42Piece(an, bn) != 0;
}

// The words a Toom step of so many parts takes itself, per word of its
// pieces' values: its values and products ahead of their scratch.
std::size_t ToomWords(std::size_t parts, bool square) {
  switch (parts) {
    case 8:
      return kSquareToom8Work.Words();  // squares only
    case 6:
      return (square ? kSquareToom6Work : kToom6Work).Words();
    case 4:
      return (square ? kSquareToom4Work : kToom4Work).Words();
    default:
      return (square ? kSquareToom3Work : kToom3Work).Words();
  }
}

// The largest method is tried first, and 0 stands for Karatsuba. The order and tests must stay
// those of MultiplyBalanced, since the scratch is sized from this answer and spent by that choice.
std::size_t BalancedToomPieces(std::size_t n, const EngineCutoffs& cutoffs) {
  if (TakesToom6(n, cutoffs.toom6)) return 6;
  if (TakesToom4(n, cutoffs.toom4)) return 4;
  return TakesToom3(n, cutoffs.toom3) ? 3 : 0;
}

// The counterpart for SquareBalanced, bound to its order of tests in the same way.
std::size_t SquareToomPieces(std::size_t n, const EngineCutoffs& cutoffs) {
  if (TakesToom8(n, cutoffs.squareToom8)) return 8;
  if (TakesToom6(n, cutoffs.squareToom6)) return 6;
  if (TakesToom4(n, cutoffs.squareToom4)) return 4;
  return TakesToom3(n, cutoffs.squareToom3) ? 3 : 0;
}

}  // namespace

std::size_t BalancedScratch(std::size_t n, const EngineCutoffs& cutoffs) {
  if (n < cutoffs.karatsuba) return 0;
  if (const std::size_t parts = BalancedToomPieces(n, cutoffs); parts != 0) {
    // For n = 100 in six parts, k = 17, e = 18 and s = 15: the step itself takes 36 * 18 = 648
    // words.
    const std::size_t k = (n + parts - 1) / parts, e = k + 1, s = n - (parts - 1) * k;
    // Each size is asked for, not just the largest, because need does not grow steadily with size.
    // With Karatsuba from 2 words, Toom-3 from 3 and the rest out of reach, 3 words need 24 + 5 =
    // 29, while 4 words do not fit Toom-3 and need 9 + 5 = 14.
    const std::size_t below = std::max(
        {BalancedScratch(e, cutoffs), BalancedScratch(k, cutoffs), BalancedScratch(s, cutoffs)});
    return ToomWords(parts, false) * e + below;
  }
  const std::size_t low = n - n / 2;
  return KaratsubaWords(n) +
         std::max(BalancedScratch(low, cutoffs), BalancedScratch(n / 2, cutoffs));
}

std::size_t SquareScratch(std::size_t n, const EngineCutoffs& cutoffs) {
  if (n < cutoffs.squareKaratsuba) return 0;
  if (const std::size_t parts = SquareToomPieces(n, cutoffs); parts != 0) {
    const std::size_t k = (n + parts - 1) / parts, e = k + 1, s = n - (parts - 1) * k;
    const std::size_t below =
        std::max({SquareScratch(e, cutoffs), SquareScratch(k, cutoffs), SquareScratch(s, cutoffs)});
    // A square has one operand to evaluate, so a Toom-6 step takes 27 words per e here against 36
    // for a product.
    return ToomWords(parts, true) * e + below;
  }
  const std::size_t low = n - n / 2;
  return KaratsubaWords(n) + std::max(SquareScratch(low, cutoffs), SquareScratch(n / 2, cutoffs));
}

// Follows the tests of MultiplyWords in the same order. A method added or moved in one must be
// added or moved in the other, or the buffer no longer matches the path taken.
std::size_t ProductScratch(std::size_t an, std::size_t bn, const EngineCutoffs& cutoffs) {
  if (bn < cutoffs.karatsuba) return 0;
  if (an == bn) return BalancedScratch(bn, cutoffs);
  if (bn > an - an / 2) {
    // Both operands are cut at h, and the test above leaves b a high part of at least one word:
    // 100 by 60 gives h = 50 and high parts of 50 and 10.
    const std::size_t h = an - an / 2;
    return KaratsubaWords(an) +
           std::max(BalancedScratch(h, cutoffs), ProductScratch(an - h, bn - h, cutoffs));
  }
  if (TakesToom42(an, bn, cutoffs)) {
    // Either top piece may be the longer one, hence the max and min below, which keep the longer
    // size first.
    const std::size_t k = Toom42Piece(an, bn), e = k + 1, sa = an - 3 * k, sb = bn - k;
    return kToom3Work.Words() * e +  // LayThreePointWork, as Toom-3's
           std::max({BalancedScratch(e, cutoffs), BalancedScratch(k, cutoffs),
                     ProductScratch(std::max(sa, sb), std::min(sa, sb), cutoffs)});
  }
  // bn is at least the Karatsuba cutoff here, so never zero. For 1000 by 300 the rest is 100, and
  // the tail is a 300 by 100 product with the block now the longer operand.
  const std::size_t rest = an % bn;  // the last block, shorter than bn
  const std::size_t tail = rest == 0 ? 0 : ProductScratch(bn, rest, cutoffs);
  return 2 * bn + std::max(BalancedScratch(bn, cutoffs), tail);
}

void MultiplyBalanced(Word* r, const Word* a, const Word* b, std::size_t n, Word* scratch,
                      const EngineCutoffs& cutoffs) {
  if (n < cutoffs.karatsuba) {
    MultiplySchoolbook(r, a, n, b, n);
  } else if (TakesToom6(n, cutoffs.toom6)) {
    MultiplyToom6(r, a, b, n, scratch, cutoffs);
  } else if (TakesToom4(n, cutoffs.toom4)) {
    MultiplyToom4(r, a, b, n, scratch, cutoffs);
  } else if (TakesToom3(n, cutoffs.toom3)) {
    MultiplyToom3(r, a, b, n, scratch, cutoffs);
  } else {
    MultiplyKaratsuba(r, a, b, n, scratch, cutoffs);
  }
}

void SquareBalanced(Word* r, const Word* a, std::size_t n, Word* scratch,
                    const EngineCutoffs& cutoffs) {
  if (n < cutoffs.squareKaratsuba) {
    SquareSchoolbook(r, a, n);
  } else if (TakesToom8(n, cutoffs.squareToom8)) {
    SquareToom8(r, a, n, scratch, cutoffs);
  } else if (TakesToom6(n, cutoffs.squareToom6)) {
    SquareToom6(r, a, n, scratch, cutoffs);
  } else if (TakesToom4(n, cutoffs.squareToom4)) {
    SquareToom4(r, a, n, scratch, cutoffs);
  } else if (TakesToom3(n, cutoffs.squareToom3)) {
    SquareToom3(r, a, n, scratch, cutoffs);
  } else {
    SquareKaratsuba(r, a, n, scratch, cutoffs);
  }
}

// The blocks' products go to the first 2 bn words of scratch, their own
// scratch after them.
void MultiplyUnbalanced(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                        Word* scratch, const EngineCutoffs& cutoffs) {
  Word* block = scratch;
  Word* next = scratch + 2 * bn;
  // The first product lands in r directly and fills its low 2 bn words, so there is nothing to add
  // yet.
  MultiplyBalanced(r, a, b, bn, next, cutoffs);
  std::size_t offset = bn;
  // On entry to each round r holds the product of a's first offset words with b, in offset + bn
  // words; what lies above is not yet written. With an = 10 and bn = 3 the rounds run at 3 and 6,
  // leaving one word at 9.
  for (; offset + bn <= an; offset += bn) {
    MultiplyBalanced(block, a + offset, b, bn, next, cutoffs);
    // The high half must be in place before the low half is added, as the carry runs up into it.
    // It cannot run out of the top, since the sum is itself a product that fits these words.
    std::copy(block + bn, block + 2 * bn, r + offset + bn);
    AddLonger(r + offset, r + offset, 2 * bn, block, bn);
  }
  if (offset < an) {
    const std::size_t rest = an - offset;  // 0 < rest < bn
    // The operands change places because MultiplyWords takes the longer first. This call may go
    // through any of its methods, even back here, with sizes that shrink each time.
    MultiplyWords(block, b, bn, a + offset, rest, next, cutoffs);
    std::copy(block + bn, block + bn + rest, r + offset + bn);
    AddLonger(r + offset, r + offset, bn + rest, block, bn);
  }
}

void MultiplyWords(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                   Word* scratch, const EngineCutoffs& given) {
  CheckHolds(an >= bn && bn >= 1);
  const EngineCutoffs cutoffs = Usable(given);
  if (bn < cutoffs.karatsuba) {
    MultiplySchoolbook(r, a, an, b, bn);
  } else if (an == bn) {
    MultiplyBalanced(r, a, b, bn, scratch, cutoffs);
  } else if (bn > an - an / 2) {
    MultiplyNearlyBalanced(r, a, an, b, bn, scratch, cutoffs);
  } else if (TakesToom42(an, bn, cutoffs)) {
    MultiplyToom42(r, a, an, b, bn, scratch, cutoffs);
  } else {
    MultiplyUnbalanced(r, a, an, b, bn, scratch, cutoffs);
  }
}

void MultiplyWords(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                   const EngineCutoffs& cutoffs) {
  // Sized with the raised cutoffs, the same that the call below will choose its methods by.
  Scratch scratch(ProductScratch(an, bn, Usable(cutoffs)));
  MultiplyWords(r, a, an, b, bn, scratch.data(), cutoffs);
}

void SquareWords(Word* r, const Word* a, std::size_t n, Word* scratch, const EngineCutoffs& given) {
  const EngineCutoffs cutoffs = Usable(given);
  SquareBalanced(r, a, n, scratch, cutoffs);
}

void SquareWords(Word* r, const Word* a, std::size_t n, const EngineCutoffs& cutoffs) {
  Scratch scratch(SquareScratch(n, Usable(cutoffs)));
  SquareWords(r, a, n, scratch.data(), cutoffs);
}

}  // namespace detail

// The product goes straight into product's words unless it is an operand,
// so that a product reused from call to call allocates nothing.
void Multiply(const Natural& a, const Natural& b, Natural& product, const EngineCutoffs& cutoffs) {
  // A zero operand ends here, as MultiplyWords needs at least one word in each.
  if (IsZero(a) || IsZero(b)) {
    product.words.clear();
    return;
  }
  const Natural& longer = a.words.size() >= b.words.size() ? a : b;
  // Compares addresses, not values, so that operands of equal length still give one of each.
  const Natural& shorter = &longer == &a ? b : a;
  const std::size_t n = a.words.size() + b.words.size();
  // The result may not overlap an operand, and resizing product would change the operand's length.
  // The words are built apart and moved in only once the operands are no longer read.
  if (&product == &a || &product == &b) {
    std::vector<Word> words(n);
    detail::MultiplyWords(words.data(), longer.words.data(), longer.words.size(),
                          shorter.words.data(), shorter.words.size(), cutoffs);
    product.words = std::move(words);
    Trim(product);
    return;
  }
  product.words.resize(n);
  detail::MultiplyWords(product.words.data(), longer.words.data(), longer.words.size(),
                        shorter.words.data(), shorter.words.size(), cutoffs);
  // The product can be a word shorter than its room: 3 times 5 fills one word of two.
  Trim(product);
}

void Square(const Natural& a, Natural& square, const EngineCutoffs& cutoffs) {
  if (IsZero(a)) {
    square.words.clear();
    return;
  }
  // As in Multiply, a must stay whole until its square is complete.
  if (&square == &a) {
    std::vector<Word> words(2 * a.words.size());
    detail::SquareWords(words.data(), a.words.data(), a.words.size(), cutoffs);
    square.words = std::move(words);
    Trim(square);
    return;
  }
  square.words.resize(2 * a.words.size());
  detail::SquareWords(square.words.data(), a.words.data(), a.words.size(), cutoffs);
  Trim(square);
}

}  // namespace tessarin
