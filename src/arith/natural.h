// Natural numbers as vectors of 64-bit words, least significant word first:
// the machine-word engine under the radix conversion, and the chief header of
// src/arith. It offers what that conversion needs and little more:
// multiply-add by a word, division by a word through a precomputed reciprocal
// (no hardware division per word), products by schoolbook, Karatsuba, Toom-3,
// Toom-4, Toom-6 and, for operands of about two to one, Toom-4.2; squares by
// the same methods; and division by a large divisor that is used many times
// (long division, recursive division above a cutoff, and far above it a
// Newton reciprocal computed once, then Barrett steps, whose remainders the
// wrapped product mod 2^(64 m) - 1 tells at half a product's cost).
//
// Below it stand word.h (the word types and row kernels) and cutoffs.h (what
// tunes the methods); the *_internal.h headers are the families' own.
//
// A Natural holds no leading zero word; zero is the empty vector. These are
// numbers, not texts: they have no length limit.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "arith/cutoffs.h"
#include "arith/word.h"

namespace tessarin {

struct Natural {
  std::vector<Word> words;  // little-endian, no leading zero word
};

// Drops leading zero words, restoring the invariant.
void Trim(Natural& x);

bool IsZero(const Natural& x);

// -1, 0 or 1 as a is below, equal to or above b.
int Compare(const Natural& a, const Natural& b);

// x = x * factor + addend. Cost: one pass over x.
void MultiplyAddWord(Natural& x, Word factor, Word addend);

// x = x / d, rounded down; returns x mod d. Cost: two multiplications per word.
Word DivideByWord(Natural& x, const WordDivisor& d);

// product = a * b. product may be a or b. Cost: schoolbook O(n m) below the
// cutoff, Karatsuba O(n^1.585) above it, Toom-3 O(n^1.465), Toom-4
// O(n^1.404) and Toom-6 O(n^1.338) for large ones, Toom-4.2 for operands of
// about two to one, and balanced blocks for longer ratios.
void Multiply(const Natural& a, const Natural& b, Natural& product,
              const EngineCutoffs& cutoffs = {});

// square = a * a, about two thirds of the cost of a product of that size:
// the same methods, each with one operand to evaluate and squares to recurse.
void Square(const Natural& a, Natural& square, const EngineCutoffs& cutoffs = {});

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
  EngineCutoffs cutoffs;
};

// divisor must not be zero. Cost: about two products of the divisor's size,
// nothing much below the Barrett cutoff.
BigDivisor MakeBigDivisor(const Natural& divisor, const EngineCutoffs& cutoffs = {});

// The same for the divisor words * 2^(64 zeroWords), words having no leading
// zero word: a divisor kept in a caller's own buffer needs no Natural.
BigDivisor MakeBigDivisor(std::span<const Word> words, std::size_t zeroWords,
                          const EngineCutoffs& cutoffs);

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
                         Natural& remainder, const EngineCutoffs& cutoffs = {});

}  // namespace tessarin
