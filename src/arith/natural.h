// Natural numbers as vectors of 64-bit words, least significant word first:
// the machine-word engine under the radix conversion. It offers what that
// conversion needs and little more: multiply-add by a word, division by a word
// through a precomputed reciprocal (no hardware division per word), products
// by schoolbook, Karatsuba, Toom-3 and Toom-4, squares, and division by a large
// divisor that is used many times (long division below a cutoff; above it a
// Newton reciprocal computed once, then Barrett steps).
//
// A Natural holds no leading zero word; zero is the empty vector. These are
// numbers, not texts: they have no length limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tessarin {

using Word = std::uint64_t;
inline constexpr int kWordBits = 64;

struct Natural {
  std::vector<Word> words;  // little-endian, no leading zero word
};

// Where multiplication leaves the schoolbook method, and where it moves on to
// Toom-3, Toom-4 and Toom-6, in words of the shorter operand. Tests set them
// as low as 2 so that small numbers take every path. New fields go at the end, so
// that cut-off sets written in order keep their meaning.
struct MultiplyCutoffs {
  std::size_t karatsuba = 32;
  std::size_t squareKaratsuba = 44;
  std::size_t wrapSplit = 96;  // products mod 2^(64 m) - 1 halve m from here up
  std::size_t toom3 = 200;     // balanced products cut in three from here up
  // Divisors of this many words and more get a reciprocal and Barrett steps;
  // below it long division by words is faster, being one multiply-add row per
  // quotient word with no product overheads.
  std::size_t barrett = 1200;
  // Below the Barrett cutoff, quotients of this many words and more are
  // divided recursively (each half of the quotient from the divisor's top
  // half, then one product to correct it); shorter ones by long division.
  std::size_t recursiveDivision = 48;
  std::size_t toom4 = 600;        // balanced products cut in four from here up
  std::size_t squareToom3 = 170;  // squares cut in three from here up
  std::size_t squareToom4 = 500;  // squares cut in four from here up
  std::size_t toom42 = 50;        // products of about two to one cut in four and two from here up
  // Balanced products and squares cut in six from here up: measured, Toom-6
  // overtakes Toom-3 and Toom-4 from about these sizes, so above them the
  // Toom-4 cutoffs no longer come into play for balanced operands.
  std::size_t toom6 = 360;
  std::size_t squareToom6 = 450;
};

// Drops leading zero words, restoring the invariant.
void Trim(Natural& x);

bool IsZero(const Natural& x);

// -1, 0 or 1 as a is below, equal to or above b.
int Compare(const Natural& a, const Natural& b);

// x = x * factor + addend. Cost: one pass over x.
void MultiplyAddWord(Natural& x, Word factor, Word addend);

// A word divisor prepared for division without a hardware divide per word:
// the divisor shifted to have its top bit set and the Moeller-Granlund
// reciprocal floor((2^128 - 1) / normalized) - 2^64.
struct WordDivisor {
  Word divisor = 1;
  Word normalized = Word{1} << 63;
  Word reciprocal = ~Word{0};
  int shift = 63;
};

// divisor must not be 0. Costs one hardware division.
WordDivisor MakeWordDivisor(Word divisor);

// x = x / d, rounded down; returns x mod d. Cost: two multiplications per word.
Word DivideByWord(Natural& x, const WordDivisor& d);

// product = a * b. product may be a or b. Cost: schoolbook O(n m) below the
// cutoff, Karatsuba O(n^1.585) above it, Toom-3 O(n^1.465), Toom-4
// O(n^1.404) and Toom-6 O(n^1.338) for large ones.
void Multiply(const Natural& a, const Natural& b, Natural& product,
              const MultiplyCutoffs& cutoffs = {});

// square = a * a, about two thirds of the cost of a product of that size:
// the same methods, each with one operand to evaluate and squares to recurse.
void Square(const Natural& a, Natural& square, const MultiplyCutoffs& cutoffs = {});

// sum = a + b; difference = a - b, which requires a >= b. Results may alias.
void Add(const Natural& a, const Natural& b, Natural& sum);
void Subtract(const Natural& a, const Natural& b, Natural& difference);

// A large divisor prepared for many divisions: its trailing zero words are set
// aside (dividing by them is a word shift), the rest is shifted to have its
// top bit set, and an approximate reciprocal of that is computed once. Below
// the Barrett cutoff long division by words costs less than the reciprocal's
// products: such a divisor keeps the complement of its words and the
// reciprocal of its top word instead.
struct BigDivisor {
  std::size_t zeroWords = 0;     // the divisor is its top part * 2^(64 * zeroWords)
  int shift = 0;                 // bits the top part is shifted up to normalise it
  std::vector<Word> normalized;  // top part << shift, top bit set, n words
  std::vector<Word> reciprocal;  // n + 1 words, within 2 below 2^(128 n) / normalized
  std::vector<Word> complement;  // ~normalized, for long division; empty with a reciprocal
  WordDivisor top{};             // the top word of normalized, for the top words of a quotient
  MultiplyCutoffs cutoffs;
};

// divisor must not be zero. Cost: about two products of the divisor's size,
// nothing much below the Barrett cutoff.
BigDivisor MakeBigDivisor(const Natural& divisor, const MultiplyCutoffs& cutoffs = {});

// The same for the divisor words * 2^(64 zeroWords), words having no leading
// zero word: a divisor kept in a caller's own buffer needs no Natural.
BigDivisor MakeBigDivisor(std::span<const Word> words, std::size_t zeroWords,
                          const MultiplyCutoffs& cutoffs);

// The buffers a division works in, kept by a caller that divides many times:
// the divisions reuse them (and the results' own) and allocate only when a
// number outgrows them.
struct DivisionScratch {
  std::vector<Word> shifted;   // the dividend shifted as the divisor was
  std::vector<Word> quotient;  // whole blocks of the quotient
  std::vector<Word> window;    // a Barrett step's partial remainder
  std::vector<Word> work;      // products and estimates
};

// quotient = dividend / d, remainder = dividend mod d, for any dividend; the
// results must be distinct from each other (they may be the dividend). Cost:
// two products of the divisor's size per divisor length of quotient; below the
// Barrett cutoff about two products of half the quotient's size per halving,
// down to rows of multiply-add for short quotients. Without a scratch, a small
// long division keeps its buffers on the stack.
void Divide(const Natural& dividend, const BigDivisor& d, Natural& quotient, Natural& remainder,
            DivisionScratch& scratch);
void Divide(const Natural& dividend, const BigDivisor& d, Natural& quotient, Natural& remainder);

// The same division for a quotient of m words well below the divisor's n:
// only the top m + 2 words of both can change the quotient, and by at most
// one, so those are divided (recursively, in one buffer for the call) and one
// product of the quotient and the divisor gives the remainder. The results
// must be distinct from the dividend and from each other. Cost: about
// M(m) log m for the tops and one product of m by n words.
void DivideShortQuotient(const Natural& dividend, const Natural& divisor, Natural& quotient,
                         Natural& remainder, const MultiplyCutoffs& cutoffs = {});

namespace detail {

// The word kernels, exposed for the radix layer and the tests. Pointers name
// arrays of the stated length; results may not overlap operands unless said.

__extension__ typedef unsigned __int128 DoubleWord;

// r = a * m over n words; returns the high word. r may be a.
Word MultiplyWord(Word* r, const Word* a, std::size_t n, Word m);

// r += a * m over n words; returns the carry out of r[n-1].
Word AddMultiplyWord(Word* r, const Word* a, std::size_t n, Word m);

// q = x / d over n words (q may be x); returns the remainder.
Word DivideWords(Word* q, const Word* x, std::size_t n, const WordDivisor& d);

// x = x / d^2 over n words, in one sweep: the division of the quotient runs a
// word behind the first division, so that the two chains of dependent steps
// overlap. low gets x mod d, high (x / d) mod d.
void DivideWordsTwice(Word* x, std::size_t n, const WordDivisor& d, Word& low, Word& high);

// r (an + bn words) = a * b, an >= bn >= 1.
void MultiplyWords(Word* r, const Word* a, std::size_t an, const Word* b, std::size_t bn,
                   const MultiplyCutoffs& cutoffs);

// r (2n words) = a * a, n >= 1.
void SquareWords(Word* r, const Word* a, std::size_t n, const MultiplyCutoffs& cutoffs);

// r (m words) = a * b mod (2^(64 m) - 1), for a and b of m words; the
// result may be 2^(64 m) - 1 itself, which stands for 0. Cost: about half a
// product of m words when m is divisible by a few powers of two.
void MultiplyWrapped(Word* r, const Word* a, const Word* b, std::size_t m,
                     const MultiplyCutoffs& cutoffs);

// x (n + 1 words) with a * x < 2^(128 n) <= a * (x + 2), for a of n words
// with its top bit set.
void Reciprocal(Word* x, const Word* a, std::size_t n, const MultiplyCutoffs& cutoffs);

}  // namespace detail

}  // namespace tessarin
