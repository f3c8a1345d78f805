// The division family's pieces, for its own files: long division, recursive
// division, the Newton reciprocal (Reciprocal), Barrett steps, and the
// wrapped product mod 2^(64 m) - 1 (MultiplyWrapped) with the folds that let
// it stand in for a whole product. Pointers name arrays of the stated length,
// least significant word first. Internal to src/arith.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "arith/natural.h"

namespace tessarin::detail {

// Whether a normalised divisor of n words is divided by long division rather
// than by a reciprocal and Barrett steps.
bool UsesLongDivision(std::size_t n, const EngineCutoffs& cutoffs);

// A normalised divisor of n >= 2 words as long division uses it: its words,
// their complement, and the reciprocal of its top word. The top n - k words
// of such a divisor are one too, with the same top word.
struct LongDivisor {
  const Word* words;
  const Word* complement;
  std::size_t n;
  Word topReciprocal;

  LongDivisor Top(std::size_t k) const { return {words + k, complement + k, n - k, topReciprocal}; }
};

// u (n + m words, u < d 2^(64 m)) by long division: q (m words) gets the
// quotient, the low n words of u the remainder and the words above them zero.
// Cost: m rows of n multiply-adds.
void LongDivide(Word* u, std::size_t m, Word* q, const LongDivisor& d);

// The same division, recursive in the quotient for m >= cutoff and m <= n:
// each half of the quotient is divided by the divisor's top words and
// corrected by one product with the rest. scratch holds RecursiveScratch(m,
// n) words: the products and their own scratch, so that nothing is allocated
// on the way down. Cost: about two products of m / 2 words per halving,
// O(M(n) log n) for m = n.
std::size_t RecursiveScratch(std::size_t m, std::size_t n, const EngineCutoffs& cutoffs);
void DivideRecursively(Word* u, std::size_t m, Word* q, const LongDivisor& d, Word* scratch,
                       const EngineCutoffs& cutoffs);

// w (n + qn words, w < d 2^(64 qn)) by the normalised divisor d of n >= 2
// words, for 0 < qn < n: q (qn words) gets the quotient, the low n words of w
// the remainder and the words above them zero. The top qn + 1 words of d
// divide (recursively), one product of qn by the rest corrects, so that a
// short quotient costs about M(qn) log qn + M(qn, n) whatever n is. d's top
// word has the reciprocal topReciprocal; scratch holds TopBlockScratch(qn,
// n) words.
std::size_t TopBlockScratch(std::size_t qn, std::size_t n, const EngineCutoffs& cutoffs);
void DivideTopBlock(Word* w, std::size_t qn, Word* q, const Word* d, std::size_t n,
                    Word topReciprocal, Word* scratch, const EngineCutoffs& cutoffs);

// u (size words, size >= n) by the long divisor d of n words: q (size - n + 1
// words) gets the quotient, the low n words of u the remainder and the words
// above them zero. The top quotient word by one comparison, then quotient
// blocks of n words from the top, each recursive; scratch holds
// BlocksScratch(size - n + 1, n) words.
std::size_t BlocksScratch(std::size_t m, std::size_t n, const EngineCutoffs& cutoffs);
void DivideInBlocks(Word* u, std::size_t size, Word* q, const LongDivisor& d, Word* scratch,
                    const EngineCutoffs& cutoffs);

// DivideInBlocks by the long-division divisor of d, in scratch that grows to
// what it needs.
void DivideBelowBarrett(Word* u, std::size_t size, Word* q, const BigDivisor& d,
                        std::vector<Word>& scratch);

// y (m >= n words; y[m] must exist and be 0) divided by the normalised
// divisor of d (n words), which has its reciprocal, in Barrett steps of n
// quotient words and a shorter division for the rest at the top: q gets the
// quotient (top - n + 1 words for y of top words), the low n words of y the
// remainder. window and work are the steps' buffers.
void DivideBarrett(Word* y, std::size_t m, std::vector<Word>& q, const BigDivisor& d,
                   std::vector<Word>& window, std::vector<Word>& work);

// r (n words) = a (n words) shifted up by s < 64 bits; returns the bits
// shifted out. r may be a.
inline Word ShiftUp(Word* r, const Word* a, std::size_t n, int s) {
  if (s == 0) {
    std::copy(a, a + n, r);
    return 0;
  }
  const Word out = a[n - 1] >> (kWordBits - s);
  for (std::size_t i = n - 1; i > 0; --i) r[i] = (a[i] << s) | (a[i - 1] >> (kWordBits - s));
  r[0] = a[0] << s;
  return out;
}

// r (n words) = a (n words) shifted down by s < 64 bits. r may be a.
inline void ShiftDown(Word* r, const Word* a, std::size_t n, int s) {
  if (s == 0) {
    std::copy(a, a + n, r);
    return;
  }
  for (std::size_t i = 0; i + 1 < n; ++i) r[i] = (a[i] >> s) | (a[i + 1] << (kWordBits - s));
  r[n - 1] = a[n - 1] >> s;
}

// r (h words) = x (n words) mod (2^(64 h) - 1), folding h words at a time
// with the carries brought round to the bottom; may leave 2^(64 h) - 1.
void Fold(Word* r, std::size_t h, const Word* x, std::size_t n);

// r (h + 1 words) = x (2h words) mod (2^(64 h) + 1), in [0, 2^(64 h)]: the low
// half less the high half.
void FoldNegative(Word* r, std::size_t h, const Word* x);

// Rounds m up so that the wrapped product can halve it a few times.
std::size_t WrappedSize(std::size_t m, std::size_t split);

// x (n + 1 words) with a * x < 2^(128 n) <= a * (x + 2), for a of n words
// with its top bit set.
void Reciprocal(Word* x, const Word* a, std::size_t n, const EngineCutoffs& cutoffs);

// Reciprocal with the caller's scratch of ReciprocalScratch(n) words.
std::size_t ReciprocalScratch(std::size_t n, const EngineCutoffs& cutoffs);
void Reciprocal(Word* x, const Word* a, std::size_t n, Word* scratch, const EngineCutoffs& cutoffs);

// r (m words) = a * b mod (2^(64 m) - 1), for a and b of m words; the
// result may be 2^(64 m) - 1 itself, which stands for 0. Cost: about half a
// product of m words when m is divisible by a few powers of two.
void MultiplyWrapped(Word* r, const Word* a, const Word* b, std::size_t m,
                     const EngineCutoffs& cutoffs);

// MultiplyWrapped with the caller's scratch of WrappedScratch(m) words.
std::size_t WrappedScratch(std::size_t m, const EngineCutoffs& cutoffs);
void MultiplyWrapped(Word* r, const Word* a, const Word* b, std::size_t m, Word* scratch,
                     const EngineCutoffs& cutoffs);

// r (m words) = (x - q d) mod (2^(64 m) - 1) in [0, 2^(64 m) - 1), for x of xn
// words and q, d of at most m words each: the residue that tells a remainder
// below 2^(64 m) - 1 at about half the cost of the whole product. scratch
// holds 3m + WrappedScratch(m) words.
void WrappedRemainder(Word* r, std::size_t m, const Word* x, std::size_t xn, const Word* q,
                      std::size_t qn, const Word* d, std::size_t dn, const EngineCutoffs& cutoffs,
                      Word* scratch);

}  // namespace tessarin::detail
