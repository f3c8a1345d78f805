// The product family's pieces, for its own files and the division that calls
// them: schoolbook rows, Karatsuba, Toom-3 and their scratch. Pointers name
// arrays of the stated length, least significant word first; results may not
// overlap operands. Internal to src/arith.
#pragma once

#include <cstddef>

#include "arith/natural.h"

namespace tessarin::detail {

inline constexpr std::size_t kMinCutoff = 2;  // Karatsuba needs two words to split

// r (an + bn words) = a * b, an >= bn >= 1, one multiply-add row per word of b.
void MultiplySchoolbook(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn);

// r (2n words) = a * a: the off-diagonal products once, doubled, then the
// squares of the words.
void SquareSchoolbook(Word* r, const Word* a, std::size_t n);

// Scratch words that a balanced Karatsuba product or square of n words needs.
std::size_t KaratsubaScratch(std::size_t n, std::size_t cutoff);

// Adds the middle term t (tn words) into r at word offset h, r being rn words.
void AddMiddle(Word* r, std::size_t rn, std::size_t h, const Word* t, std::size_t tn);

// Karatsuba's recombination. With the low product (2h words) at r and the high
// one (highWords words) at r + 2h, adds low + high - middle (subtract) or
// low + high + middle into r (rn words) at word offset h. t is 2h + 1 words of
// scratch, which may be where the operands' differences were.
void KaratsubaCombine(Word* r, std::size_t rn, std::size_t h, std::size_t highWords,
                      const Word* middle, bool subtract, Word* t);

// r (2n words) = a * b, both n words: schoolbook below cutoff, Toom-3 from
// toom words up, Karatsuba between. scratch holds KaratsubaScratch(n) words.
void MultiplyBalanced(Word* r, const Word* a, const Word* b, std::size_t n, Word* scratch,
                      std::size_t cutoff, std::size_t toom);

// r (an + bn words) = a * b for an >= bn > an - an / 2. scratch holds
// KaratsubaScratch(an) words.
void MultiplyNearlyBalanced(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                            Word* scratch, const MultiplyCutoffs& cutoffs, std::size_t cutoff);

// r (an + bn words) = a * b for an >= bn, by balanced blocks of bn words of a.
// scratch holds KaratsubaScratch(bn) + 2 bn + KaratsubaScratch(bn) words.
void MultiplyUnbalanced(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                        Word* scratch, const MultiplyCutoffs& cutoffs, std::size_t cutoff);

// r (2n words) = a * b, both n >= 5 words, by Toom-3; it takes its own scratch.
void MultiplyToom3(Word* r, const Word* a, const Word* b, std::size_t n, std::size_t cutoff,
                   std::size_t toom);

// r (2n words) = a * a, Karatsuba from cutoff up. scratch holds
// KaratsubaScratch(n) words.
void SquareBalanced(Word* r, const Word* a, std::size_t n, Word* scratch, std::size_t cutoff);

}  // namespace tessarin::detail
