// Products and squares against GMP, with the cutoffs forced low so that every
// method (Karatsuba, Toom-3, Toom-4, Toom-6, their squares and the Toom-8
// square) runs,
// recursing into one another, on sizes that give each split every remainder:
// top pieces of one word up to full ones. Operands of all-ones words push the evaluations
// to their largest values and the carries through every word.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "arith/multiply_internal.h"
#include "arith/natural.h"
#include "case_names.h"
#include "oracle.h"

namespace tessarin {
namespace {

using oracle::FromMpz;
using oracle::Mpz;
using oracle::RandomNatural;
using oracle::ToMpz;

struct MethodCase {
  std::string name;
  EngineCutoffs cutoffs;
};

using test::PrintTo;

constexpr std::size_t kNever = 1 << 30;

const std::vector<MethodCase> kMethodCases = {
    {"Toom4FromTheSmallest",
     {.karatsuba = 2,
      .toom42 = 4,
      .toom3 = 5,
      .toom4 = 7,
      .squareKaratsuba = 2,
      .squareToom3 = 5,
      .squareToom4 = 7}},
    {"Toom4OverKaratsuba",
     {.karatsuba = 3,
      .toom42 = kNever,
      .toom3 = kNever,
      .toom4 = 10,
      .squareKaratsuba = 3,
      .squareToom3 = kNever,
      .squareToom4 = 10}},
    {"Toom3OverSchoolbook",
     {.karatsuba = 4,
      .toom42 = 6,
      .toom3 = 5,
      .toom4 = kNever,
      .squareKaratsuba = 4,
      .squareToom3 = 5,
      .squareToom4 = kNever}},
    {"Toom6FromTheSmallest",
     {.karatsuba = 2,
      .toom42 = 4,
      .toom3 = 5,
      .toom4 = 7,
      .toom6 = 11,
      .squareKaratsuba = 2,
      .squareToom3 = 5,
      .squareToom4 = 7,
      .squareToom6 = 11}},
    {"Toom6OverToom4",
     {.karatsuba = 3,
      .toom42 = kNever,
      .toom3 = kNever,
      .toom4 = 10,
      .toom6 = 30,
      .squareKaratsuba = 3,
      .squareToom3 = kNever,
      .squareToom4 = 10,
      .squareToom6 = 30}},
    {"Toom6OverToom3",
     {.karatsuba = 3,
      .toom42 = kNever,
      .toom3 = 5,
      .toom4 = kNever,
      .toom6 = 20,
      .squareKaratsuba = 3,
      .squareToom3 = 5,
      .squareToom4 = kNever,
      .squareToom6 = 20}},
    {"Toom6OverKaratsuba",
     {.karatsuba = 3,
      .toom42 = kNever,
      .toom3 = kNever,
      .toom4 = kNever,
      .toom6 = 12,
      .squareKaratsuba = 3,
      .squareToom3 = kNever,
      .squareToom4 = kNever,
      .squareToom6 = 12}},
    {"Toom6OverSchoolbook",
     {.karatsuba = 11,
      .toom42 = kNever,
      .toom3 = kNever,
      .toom4 = kNever,
      .toom6 = 11,
      .squareKaratsuba = 11,
      .squareToom3 = kNever,
      .squareToom4 = kNever,
      .squareToom6 = 11}},
    // Toom-8 squares from eight words (pieces of one word), and over each
    // method below it.
    {"Toom8FromTheSmallest",
     {.squareKaratsuba = 2,
      .squareToom3 = 5,
      .squareToom4 = 7,
      .squareToom6 = 11,
      .squareToom8 = 8}},
    {"Toom8OverToom6",
     {.squareKaratsuba = 3,
      .squareToom3 = kNever,
      .squareToom4 = kNever,
      .squareToom6 = 11,
      .squareToom8 = 90}},
    {"Toom8OverToom4",
     {.squareKaratsuba = 3,
      .squareToom3 = kNever,
      .squareToom4 = 7,
      .squareToom6 = kNever,
      .squareToom8 = 50}},
    {"Toom8OverSchoolbook",
     {.squareKaratsuba = 10,
      .squareToom3 = kNever,
      .squareToom4 = kNever,
      .squareToom6 = kNever,
      .squareToom8 = 8}},
    {"EachInTurn",
     {.karatsuba = 4,
      .toom42 = 20,
      .toom3 = 12,
      .toom4 = 30,
      .toom6 = 60,
      .squareKaratsuba = 5,
      .squareToom3 = 14,
      .squareToom4 = 36,
      .squareToom6 = 66,
      .squareToom8 = 120}},
    // Squares by rows at every size: the triangle's written-out lengths and
    // its loop beyond them, which the default cutoff no longer reaches.
    {"SchoolbookSquares", {.squareKaratsuba = kNever}},
    {"Default", {}},
};

Natural GmpProduct(const Natural& a, const Natural& b) {
  Mpz x, y, p;
  ToMpz(a, x);
  ToMpz(b, y);
  mpz_mul(p.get(), x.get(), y.get());
  return FromMpz(p);
}

Natural AllOnes(std::size_t words) {
  return Natural{std::vector<Word>(words, ~Word{0})};
}

class MultiplyTest : public ::testing::TestWithParam<MethodCase> {
 protected:
  std::mt19937_64 random_{20261223};
  const EngineCutoffs& cutoffs() const { return GetParam().cutoffs; }
};

TEST_P(MultiplyTest, BalancedProductsMatchGmp) {
  for (std::size_t n = 1; n <= 160; ++n) {
    const Natural a = RandomNatural(random_, n), b = RandomNatural(random_, n);
    Natural p;
    Multiply(a, b, p, cutoffs());
    ASSERT_EQ(p.words, GmpProduct(a, b).words) << n << " words";
  }
}

TEST_P(MultiplyTest, SquaresMatchGmp) {
  for (std::size_t n = 1; n <= 160; ++n) {
    const Natural a = RandomNatural(random_, n);
    Natural p;
    Square(a, p, cutoffs());
    ASSERT_EQ(p.words, GmpProduct(a, a).words) << n << " words";
  }
}

// (2^(64 n) - 1)^2 and (2^(64 n) - 1)(2^(64 n) - 2): every evaluation at its
// largest, every coefficient's carry running to the top.
TEST_P(MultiplyTest, AllOnesOperandsCarryThroughEveryWord) {
  for (std::size_t n = 1; n <= 100; ++n) {
    const Natural a = AllOnes(n);
    Natural b = a;
    b.words[0] -= 1;
    Natural p, q;
    Multiply(a, b, p, cutoffs());
    ASSERT_EQ(p.words, GmpProduct(a, b).words) << n << " words";
    Square(a, q, cutoffs());
    ASSERT_EQ(q.words, GmpProduct(a, a).words) << n << " words";
  }
}

// Operands whose pieces are all ones against ones that are all zeros but one
// word: the values at the negative points change sign piece by piece, with
// the pieces of Toom-4, Toom-6 and Toom-8.
TEST_P(MultiplyTest, PiecesOfOppositeSizesMatchGmp) {
  for (std::size_t n : {13, 28, 29, 31, 40, 61, 97}) {
    for (std::size_t parts : {4, 6, 8}) {
      for (std::size_t piece = 0; piece < parts; ++piece) {
        Natural a = AllOnes(n), b = AllOnes(n);
        const std::size_t k = (n + parts - 1) / parts;
        for (std::size_t i = piece * k; i < std::min(n - 1, (piece + 1) * k); ++i) a.words[i] = 0;
        for (std::size_t i = 0; i + 1 < n; i += 1 + piece) b.words[i] = 0;
        Natural p, q;
        Multiply(a, b, p, cutoffs());
        ASSERT_EQ(p.words, GmpProduct(a, b).words)
            << n << " words, piece " << piece << " of " << parts;
        Square(a, q, cutoffs());
        ASSERT_EQ(q.words, GmpProduct(a, a).words)
            << n << " words, piece " << piece << " of " << parts;
      }
    }
  }
}

TEST_P(MultiplyTest, UnbalancedProductsMatchGmp) {
  for (std::size_t an : {17, 64, 151, 400}) {
    for (std::size_t bn : {1, 5, 9, 16, 33, 75, 76, 150}) {
      if (bn > an) continue;
      const Natural a = RandomNatural(random_, an), b = RandomNatural(random_, bn);
      Natural p;
      Multiply(a, b, p, cutoffs());
      ASSERT_EQ(p.words, GmpProduct(a, b).words) << an << " x " << bn;
    }
  }
}

// Products of two to one and a little more, which Toom-4.2 cuts in four and
// two pieces: every top piece from one word to a whole one, on random
// operands and on all-ones ones.
TEST_P(MultiplyTest, TwoToOneProductsMatchGmp) {
  for (std::size_t bn = 2; bn <= 90; ++bn) {
    for (std::size_t an : {2 * bn - 1, 2 * bn, 2 * bn + 1, 5 * bn / 2}) {
      const Natural a = RandomNatural(random_, an), b = RandomNatural(random_, bn);
      Natural p;
      Multiply(a, b, p, cutoffs());
      ASSERT_EQ(p.words, GmpProduct(a, b).words) << an << " x " << bn;
      const Natural ones = AllOnes(an), shortOnes = AllOnes(bn);
      Multiply(ones, shortOnes, p, cutoffs());
      ASSERT_EQ(p.words, GmpProduct(ones, shortOnes).words) << an << " x " << bn << ", all ones";
    }
  }
}

// The word kernels enter their four-word steps part way for lengths that are
// not multiples of four, and Karatsuba recombines in place: the product must
// land in its own an + bn words and leave the words either side alone.
TEST_P(MultiplyTest, ProductsWriteOnlyTheirOwnWords) {
  constexpr std::size_t kGuard = 4;
  constexpr Word kPattern = 0x5a5a5a5a5a5a5a5a;
  for (std::size_t an = 1; an <= 40; ++an) {
    for (std::size_t bn = 1; bn <= an; ++bn) {
      if (bn > 6 && bn + 1 < an) continue;
      const Natural a = RandomNatural(random_, an), b = RandomNatural(random_, bn);
      std::vector<Word> r(an + bn + 2 * kGuard, kPattern);
      detail::MultiplyWords(r.data() + kGuard, a.words.data(), an, b.words.data(), bn, cutoffs());
      std::vector<Word> expected = GmpProduct(a, b).words;
      expected.resize(an + bn);
      ASSERT_EQ(std::vector<Word>(r.begin() + kGuard, r.end() - kGuard), expected)
          << an << " x " << bn;
      for (std::size_t i = 0; i < kGuard; ++i) {
        ASSERT_EQ(r[i], kPattern) << an << " x " << bn << ", word " << i << " below";
        ASSERT_EQ(r[r.size() - 1 - i], kPattern) << an << " x " << bn << ", word " << i << " above";
      }
      if (an != bn) continue;
      std::vector<Word> q(2 * an + 2 * kGuard, kPattern);
      detail::SquareWords(q.data() + kGuard, a.words.data(), an, cutoffs());
      std::vector<Word> square = GmpProduct(a, a).words;
      square.resize(2 * an);
      ASSERT_EQ(std::vector<Word>(q.begin() + kGuard, q.end() - kGuard), square) << an;
      for (std::size_t i = 0; i < kGuard; ++i) {
        ASSERT_EQ(q[i], kPattern) << an << " words squared, word " << i << " below";
        ASSERT_EQ(q[q.size() - 1 - i], kPattern) << an << " words squared, word " << i << " above";
      }
    }
  }
}

// At the default cutoffs, sizes that the largest methods take: random
// operands, and all-ones ones for the largest values and carries.
TEST_P(MultiplyTest, LargeProductsMatchGmp) {
  for (std::size_t n : {1000, 1701, 3400}) {
    const Natural a = RandomNatural(random_, n), b = RandomNatural(random_, n);
    Natural p, q;
    Multiply(a, b, p, cutoffs());
    ASSERT_EQ(p.words, GmpProduct(a, b).words) << n << " words";
    Square(a, q, cutoffs());
    ASSERT_EQ(q.words, GmpProduct(a, a).words) << n << " words";
    const Natural ones = AllOnes(n);
    Square(ones, q, cutoffs());
    ASSERT_EQ(q.words, GmpProduct(ones, ones).words) << n << " words, all ones";
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, MultiplyTest, ::testing::ValuesIn(kMethodCases),
                         test::CaseName());

}  // namespace
}  // namespace tessarin
