// The word engine against GMP, with each cutoff forced low as well as at its
// default, so that every product and division path runs on small numbers.
#include "arith/natural.h"
#include "arith/divide_internal.h"
#include "arith/words_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/stop.h"
#include "case_names.h"
#include "cutoff_cases.h"
#include "oracle.h"

namespace tessarin {
namespace {

using oracle::CutoffCase;
using oracle::FromMpz;
using oracle::Mpz;
using oracle::MpzAddWord;
using oracle::MpzDivideByWord;
using oracle::MpzFromWord;
using oracle::MpzMultiplyWord;
using oracle::RandomNatural;
using oracle::ToMpz;
using test::PrintTo;

class NaturalTest : public ::testing::TestWithParam<CutoffCase> {
 protected:
  std::mt19937_64 random_{20240611};
  const EngineCutoffs& cutoffs() const { return GetParam().cutoffs.multiply; }
};

Natural Product(const Natural& a, const Natural& b) {
  Mpz x, y, p;
  ToMpz(a, x);
  ToMpz(b, y);
  mpz_mul(p.get(), x.get(), y.get());
  return FromMpz(p);
}

// a / d and a mod d, by GMP.
std::pair<Natural, Natural> QuotientAndRemainder(const Natural& a, const Natural& d) {
  Mpz ma, md, mq, mr;
  ToMpz(a, ma);
  ToMpz(d, md);
  mpz_fdiv_qr(mq.get(), mr.get(), ma.get(), md.get());
  return {FromMpz(mq), FromMpz(mr)};
}

// A kernel's n words with the word it carries (sign +1) or borrows (sign -1)
// out at word n: the whole result, to compare with GMP's.
void WithWordOut(const std::vector<Word>& words, Word out, int sign, Mpz& value) {
  Mpz shifted;
  ToMpz(Natural{words}, value);
  MpzFromWord(out, shifted);
  mpz_mul_2exp(shifted.get(), shifted.get(), 64 * words.size());
  if (sign > 0) {
    mpz_add(value.get(), value.get(), shifted.get());
  } else {
    mpz_sub(value.get(), value.get(), shifted.get());
  }
}

const std::vector<std::size_t> kSizes = {0,  1,  2,  3,  4,  5,  7,  8,   9,  16,
                                         31, 32, 33, 40, 63, 64, 65, 100, 129};

TEST_P(NaturalTest, MultiplyMatchesGmp) {
  for (std::size_t an : kSizes) {
    for (std::size_t bn : kSizes) {
      const Natural a = RandomNatural(random_, an), b = RandomNatural(random_, bn);
      Natural p;
      Multiply(a, b, p, cutoffs());
      ASSERT_EQ(p.words, Product(a, b).words) << an << " x " << bn;
    }
  }
}

TEST_P(NaturalTest, MultiplyLongUnbalanced) {
  for (std::size_t an : {300, 1000, 2049}) {
    for (std::size_t bn : {37, 300, 511}) {
      const Natural a = RandomNatural(random_, an), b = RandomNatural(random_, bn);
      Natural p;
      Multiply(a, b, p, cutoffs());
      ASSERT_EQ(p.words, Product(a, b).words) << an << " x " << bn;
    }
  }
}

TEST_P(NaturalTest, MultiplyMayOverwriteAnOperand) {
  Natural a = RandomNatural(random_, 70);
  const Natural b = RandomNatural(random_, 45);
  const Natural expected = Product(a, b);
  Multiply(a, b, a, cutoffs());
  EXPECT_EQ(a.words, expected.words);
}

TEST_P(NaturalTest, SquareMatchesGmp) {
  for (std::size_t n : kSizes) {
    for (int round = 0; round < 3; ++round) {
      const Natural a = RandomNatural(random_, n);
      Natural s;
      Square(a, s, cutoffs());
      ASSERT_EQ(s.words, Product(a, a).words) << n;
    }
  }
  const Natural a = RandomNatural(random_, 1500);
  Natural s;
  Square(a, s, cutoffs());
  EXPECT_EQ(s.words, Product(a, a).words);
}

TEST_P(NaturalTest, WrappedProductMatchesGmp) {
  for (std::size_t m : {1, 2, 3, 4, 6, 8, 12, 16, 24, 40, 64, 96, 200, 384}) {
    for (int round = 0; round < 4; ++round) {
      Natural a = RandomNatural(random_, m), b = RandomNatural(random_, m);
      if (round == 0) a.words.assign(m, ~Word{0});  // 2^(64 m) - 1, a form of 0
      std::vector<Word> r(m);
      detail::MultiplyWrapped(r.data(), a.words.data(), b.words.data(), m, cutoffs());
      Mpz ma, mb, modulus, expected, got;
      ToMpz(a, ma);
      ToMpz(b, mb);
      mpz_ui_pow_ui(modulus.get(), 2, 64 * m);
      mpz_sub_ui(modulus.get(), modulus.get(), 1);
      mpz_mul(expected.get(), ma.get(), mb.get());
      mpz_mod(expected.get(), expected.get(), modulus.get());
      Natural result{r};
      Trim(result);
      ToMpz(result, got);
      mpz_mod(got.get(), got.get(), modulus.get());
      ASSERT_EQ(mpz_cmp(got.get(), expected.get()), 0) << m << " round " << round;
    }
  }
}

TEST_P(NaturalTest, ReciprocalIsWithinTwoBelow) {
  for (std::size_t n = 1; n <= 70; n += (n < 20 ? 1 : 7)) {
    for (int round = 0; round < 4; ++round) {
      Natural a = RandomNatural(random_, n);
      a.words.back() |= Word{1} << 63;
      if (round == 0) a.words.assign(n, ~Word{0});                           // just below 2^64n
      if (round == 1) a.words.assign(n, 0), a.words.back() = Word{1} << 63;  // exactly half
      Natural x;
      x.words.resize(n + 1);
      detail::Reciprocal(x.words.data(), a.words.data(), n, cutoffs());
      Trim(x);
      Mpz ma, mx, prod, limit;
      ToMpz(a, ma);
      ToMpz(x, mx);
      mpz_ui_pow_ui(limit.get(), 2, 128 * n);
      mpz_mul(prod.get(), ma.get(), mx.get());
      ASSERT_LT(mpz_cmp(prod.get(), limit.get()), 0) << n << " round " << round;
      mpz_add_ui(mx.get(), mx.get(), 2);
      mpz_mul(prod.get(), ma.get(), mx.get());
      ASSERT_GE(mpz_cmp(prod.get(), limit.get()), 0) << n << " round " << round;
    }
  }
}

TEST_P(NaturalTest, DivideMatchesGmp) {
  for (std::size_t dn : {1, 2, 3, 4, 6, 9, 17, 40, 90}) {
    for (std::size_t zeros : {0, 1, 3}) {
      for (std::size_t extra : {0, 1, 2, 5, 40, 200}) {
        Natural d = RandomNatural(random_, dn);
        d.words.insert(d.words.begin(), zeros, Word{0});
        const Natural a = RandomNatural(random_, extra + (random_() % 2 ? d.words.size() : dn));
        Natural q, r;
        Divide(a, MakeBigDivisor(d, cutoffs()), q, r);
        const auto [wantQ, wantR] = QuotientAndRemainder(a, d);
        ASSERT_EQ(q.words, wantQ.words) << dn << " " << zeros << " " << extra;
        ASSERT_EQ(r.words, wantR.words) << dn << " " << zeros << " " << extra;
      }
    }
  }
}

TEST_P(NaturalTest, DivideMayOverwriteTheDividend) {
  // The quotient or the remainder in the dividend's own words, small enough
  // for the stack and past it, with and without low zero words in the
  // divisor.
  for (std::size_t dn : {2, 9, 40, 200}) {
    for (std::size_t zeros : {0, 2}) {
      Natural d = RandomNatural(random_, dn);
      d.words.insert(d.words.begin(), zeros, Word{0});
      const BigDivisor divisor = MakeBigDivisor(d, cutoffs());
      const Natural a = RandomNatural(random_, 2 * (dn + zeros) + 1);
      const auto [wantQ, wantR] = QuotientAndRemainder(a, d);
      Natural x = a, other;
      Divide(x, divisor, x, other);
      ASSERT_EQ(x.words, wantQ.words) << dn << " " << zeros;
      ASSERT_EQ(other.words, wantR.words) << dn << " " << zeros;
      x = a;
      Divide(x, divisor, other, x);
      ASSERT_EQ(other.words, wantQ.words) << dn << " " << zeros;
      ASSERT_EQ(x.words, wantR.words) << dn << " " << zeros;
    }
  }
}

TEST_P(NaturalTest, DivideShortQuotientMatchesGmp) {
  for (std::size_t dn : {1, 3, 8, 40, 120}) {
    for (std::size_t qn : {0, 1, 2, 5, 30}) {
      for (int round = 0; round < 3; ++round) {
        const Natural d = RandomNatural(random_, dn);
        const Natural a = RandomNatural(random_, dn + qn);
        Natural q, r;
        DivideShortQuotient(a, d, q, r, cutoffs());
        const auto [wantQ, wantR] = QuotientAndRemainder(a, d);
        ASSERT_EQ(q.words, wantQ.words) << dn << " " << qn;
        ASSERT_EQ(r.words, wantR.words) << dn << " " << qn;
      }
    }
  }
}

TEST_P(NaturalTest, DivideShortQuotientNearMultiplesOfTheDivisor) {
  // A divisor whose low words are all ones makes the quotient of the tops one
  // too many just below a multiple of it: q d - 1, q d and q d + d - 1.
  for (std::size_t dn : {8, 40, 120}) {
    for (std::size_t qn : {1, 5, 30}) {
      if (qn + 3 >= dn) continue;  // a quotient that long is divided whole
      Natural d = RandomNatural(random_, dn);
      std::fill(d.words.begin(), d.words.end() - static_cast<std::ptrdiff_t>(qn + 2), ~Word{0});
      const Natural q = RandomNatural(random_, qn);
      Natural exact, below, top, dLess;
      Multiply(d, q, exact);
      Subtract(exact, Natural{{1}}, below);
      Subtract(d, Natural{{1}}, dLess);
      Add(exact, dLess, top);
      for (const Natural& a : {exact, below, top}) {
        Natural gotQ, gotR;
        DivideShortQuotient(a, d, gotQ, gotR, cutoffs());
        const auto [wantQ, wantR] = QuotientAndRemainder(a, d);
        ASSERT_EQ(gotQ.words, wantQ.words) << dn << " " << qn;
        ASSERT_EQ(gotR.words, wantR.words) << dn << " " << qn;
      }
    }
  }
}

TEST_P(NaturalTest, DivideShortQuotientAtItsTopWord) {
  // The quotient's top word comes from one comparison of the dividend's top
  // with the divisor: a dividend whose top words equal the divisor's, one
  // just below them, and all ones, by divisors with the top bit set (no
  // shift), a lone low bit (the dividend shifts past its top word) or one in
  // between.
  for (std::size_t dn : {6, 40, 120}) {
    for (std::size_t qn : {1, 2, 5, 30}) {
      if (qn + 3 >= dn) continue;  // a quotient that long is divided whole
      for (const Word top : {~Word{0}, Word{1} << 63, Word{1}, Word{0xfff}}) {
        Natural d = RandomNatural(random_, dn);
        d.words.back() = top;
        Natural shifted{std::vector<Word>(qn, Word{0})}, equalTop, belowTop;
        shifted.words.insert(shifted.words.end(), d.words.begin(), d.words.end());
        Add(shifted, RandomNatural(random_, qn), equalTop);
        Subtract(shifted, Natural{{1}}, belowTop);
        const Natural ones{std::vector<Word>(dn + qn, ~Word{0})};
        for (const Natural& a : {equalTop, belowTop, ones}) {
          Natural q, r;
          DivideShortQuotient(a, d, q, r, cutoffs());
          const auto [wantQ, wantR] = QuotientAndRemainder(a, d);
          ASSERT_EQ(q.words, wantQ.words) << dn << " " << qn << " " << top;
          ASSERT_EQ(r.words, wantR.words) << dn << " " << qn << " " << top;
        }
      }
    }
  }
}

TEST_P(NaturalTest, DivideNearMultiplesOfTheDivisor) {
  // d * q - 1, d * q and d * q + d - 1: the quotient estimate's hard edges.
  for (std::size_t dn : {2, 5, 33}) {
    const Natural d = RandomNatural(random_, dn);
    const BigDivisor divisor = MakeBigDivisor(d, cutoffs());
    for (std::size_t qn : {std::size_t{1}, dn - 1, dn, dn + 1}) {
      const Natural q = RandomNatural(random_, qn);
      Natural exact, below, top, dLess;
      Multiply(d, q, exact);
      Subtract(exact, Natural{{1}}, below);
      Subtract(d, Natural{{1}}, dLess);
      Add(exact, dLess, top);
      Natural gotQ, gotR;
      Divide(exact, divisor, gotQ, gotR);
      EXPECT_EQ(gotQ.words, q.words);
      EXPECT_TRUE(IsZero(gotR));
      Divide(top, divisor, gotQ, gotR);
      EXPECT_EQ(gotQ.words, q.words);
      EXPECT_EQ(gotR.words, dLess.words);
      Divide(below, divisor, gotQ, gotR);
      Natural qLess;
      Subtract(q, Natural{{1}}, qLess);
      EXPECT_EQ(gotQ.words, qLess.words);
      EXPECT_EQ(gotR.words, dLess.words);
    }
  }
}

TEST_P(NaturalTest, DivideWhereQuotientWordsAreEstimatedHigh) {
  // A divisor topped by all ones or by a lone top bit, against dividends of
  // all ones and d (B^k - 1) + d - 1: a quotient word of B - 1, a top word of
  // the partial remainder equal to the divisor's, and estimates that the
  // second divisor word has to bring down.
  for (std::size_t dn : {2, 3, 7, 30}) {
    for (const Word top : {~Word{0}, Word{1} << 63, (Word{1} << 63) + 1}) {
      for (const Word second : {Word{0}, ~Word{0}, Word{1} << 63}) {
        Natural d = RandomNatural(random_, dn);
        d.words[dn - 1] = top;
        d.words[dn - 2] = second;
        const BigDivisor divisor = MakeBigDivisor(d, cutoffs());
        Natural ones{std::vector<Word>(3 * dn, ~Word{0})};
        Natural allOnesQuotient{std::vector<Word>(dn + 1, ~Word{0})};
        Natural dLess, product, edge;
        Subtract(d, Natural{{1}}, dLess);
        Multiply(d, allOnesQuotient, product);
        Add(product, dLess, edge);
        for (const Natural& a : {ones, edge, product}) {
          Natural q, r;
          Divide(a, divisor, q, r);
          const auto [wantQ, wantR] = QuotientAndRemainder(a, d);
          ASSERT_EQ(q.words, wantQ.words) << dn << " " << top << " " << second;
          ASSERT_EQ(r.words, wantR.words) << dn << " " << top << " " << second;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cutoffs, NaturalTest, ::testing::ValuesIn(oracle::CutoffCases()),
                         test::CaseName());

// A divisor whose prepared form is corrupted pushes the division's correction
// loops past their proven bounds: the division must stop with an internal
// error, never answer.
struct CorruptionCase {
  std::string name;
  EngineCutoffs cutoffs;
  void (*corrupt)(BigDivisor&);
};

class NaturalBoundTest : public ::testing::TestWithParam<CorruptionCase> {};

TEST_P(NaturalBoundTest, DivisionPastItsCorrectionBoundStops) {
  std::mt19937_64 random(9);
  Natural d = RandomNatural(random, 8);
  d.words.back() = Word{1} << 63;  // the true reciprocal is near 2^(64 n + 1)
  BigDivisor divisor = MakeBigDivisor(d, GetParam().cutoffs);
  GetParam().corrupt(divisor);
  const Natural a = RandomNatural(random, 24);
  Natural q, r;
  try {
    Divide(a, divisor, q, r);
    FAIL() << "the division gave a result";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.message, kInternalError);
  }
}

const std::vector<CorruptionCase> kCorruptionCases = {
    // Reciprocal 2^(64 n): half the true one, so every estimate is far below.
    {"BarrettReciprocalHalved",
     {.barrett = 1},
     [](BigDivisor& d) { std::fill(d.reciprocal.begin(), d.reciprocal.end() - 1, Word{0}); }},
    // The rows subtract a divisor far larger than the one added back.
    {"LongDivisionRowsTooLarge", {}, [](BigDivisor& d) { d.complement.back() -= Word{1} << 40; }},
};

INSTANTIATE_TEST_SUITE_P(Corruptions, NaturalBoundTest, ::testing::ValuesIn(kCorruptionCases),
                         test::CaseName());

TEST(NaturalWordTest, DivideByWordMatchesGmp) {
  std::mt19937_64 random(7);
  const std::vector<Word> divisors = {1,
                                      2,
                                      3,
                                      10,
                                      36,
                                      1000000007,
                                      Word{1} << 63,
                                      ~Word{0},
                                      10000000000000000000u,
                                      4738381338321616896u};
  for (Word divisor : divisors) {
    const WordDivisor d = MakeWordDivisor(divisor);
    for (std::size_t n : {0, 1, 2, 5, 50}) {
      Natural x = RandomNatural(random, n);
      Mpz mx, mq;
      ToMpz(x, mx);
      const Word remainder = MpzDivideByWord(mq, mx, divisor);
      EXPECT_EQ(DivideByWord(x, d), remainder) << divisor << " " << n;
      EXPECT_EQ(x.words, FromMpz(mq).words) << divisor << " " << n;
    }
  }
}

TEST(NaturalWordTest, MultiplyAddWordMatchesGmp) {
  std::mt19937_64 random(8);
  for (std::size_t n : {0, 1, 3, 20}) {
    for (Word factor : {Word{0}, Word{1}, Word{36}, ~Word{0}}) {
      for (Word addend : {Word{0}, Word{5}, ~Word{0}}) {
        Natural x = RandomNatural(random, n);
        Mpz mx;
        ToMpz(x, mx);
        MpzMultiplyWord(mx, factor);
        MpzAddWord(mx, addend);
        MultiplyAddWord(x, factor, addend);
        EXPECT_EQ(x.words, FromMpz(mx).words) << n << " " << factor << " " << addend;
      }
    }
  }
}

// r +- a * m in one pass over every length that enters the kernels' steps at
// each of their offsets, written out whole up to 64 words and looping above,
// with the carry or borrow word out: r + a m + c is the new r plus the carry
// at word n, r - a m the new r less the borrow there.
TEST(NaturalWordTest, MultiplyRowsIntoAndOutOfAWordArrayMatchGmp) {
  std::mt19937_64 random(9);
  for (std::size_t n = 1; n <= 72; ++n) {
    for (Word m : {Word{0}, Word{1}, Word{3}, Word{1} << 63, ~Word{0}}) {
      for (bool ones : {false, true}) {
        const Natural a = ones ? Natural{std::vector<Word>(n, ~Word{0})} : RandomNatural(random, n);
        Natural r = RandomNatural(random, n);
        r.words.resize(n);
        Mpz ma, mr, expected, got, want;
        ToMpz(a, ma);
        ToMpz(r, mr);
        mpz_set(expected.get(), ma.get());
        MpzMultiplyWord(expected, m);

        std::vector<Word> sum = r.words;
        const Word carryIn = m == 3 ? ~Word{0} : m;  // any word may come in
        const Word carry = detail::AddMultiplyRow(sum.data(), a.words.data(), n, m, carryIn);
        WithWordOut(sum, carry, +1, got);
        mpz_add(want.get(), mr.get(), expected.get());
        MpzAddWord(want, carryIn);
        EXPECT_EQ(mpz_cmp(got.get(), want.get()), 0) << "add, " << n << " words, m " << m;

        std::vector<Word> difference = r.words;
        const Word borrow = detail::SubtractMultiplyRow(difference.data(), a.words.data(), n, m);
        WithWordOut(difference, borrow, -1, got);
        mpz_sub(want.get(), mr.get(), expected.get());
        EXPECT_EQ(mpz_cmp(got.get(), want.get()), 0) << "subtract, " << n << " words, m " << m;
      }
    }
  }
}

// a + b and a - b over every length, written out whole up to 32 words and
// looping above, with the carry or borrow word out, into a third array and
// over the first operand.
TEST(NaturalWordTest, AddAndSubtractWordsOverEveryLengthMatchGmp) {
  std::mt19937_64 random(11);
  for (std::size_t n = 1; n <= 44; ++n) {
    for (bool ones : {false, true}) {
      const Natural a = ones ? Natural{std::vector<Word>(n, ~Word{0})} : RandomNatural(random, n);
      Natural b = ones ? Natural{{1}} : RandomNatural(random, n);
      b.words.resize(n);
      Mpz ma, mb, got, want;
      ToMpz(a, ma);
      ToMpz(b, mb);
      for (bool inPlace : {false, true}) {
        std::vector<Word> sum(n), difference(n);
        if (inPlace) sum = difference = a.words;
        const Word* first = inPlace ? sum.data() : a.words.data();
        const Word carry = detail::AddWords(sum.data(), first, b.words.data(), n);
        first = inPlace ? difference.data() : a.words.data();
        const Word borrow = detail::SubtractWords(difference.data(), first, b.words.data(), n);

        WithWordOut(sum, carry, +1, got);
        mpz_add(want.get(), ma.get(), mb.get());
        EXPECT_EQ(mpz_cmp(got.get(), want.get()), 0) << "add, " << n << " words";

        WithWordOut(difference, borrow, -1, got);
        mpz_sub(want.get(), ma.get(), mb.get());
        EXPECT_EQ(mpz_cmp(got.get(), want.get()), 0) << "subtract, " << n << " words";
      }
    }
  }
}

// x + y and x - y in one pass, mod 2^(64 n), written over either operand.
TEST(NaturalWordTest, SumAndDifferenceInOnePassMatchGmp) {
  std::mt19937_64 random(10);
  for (std::size_t n = 1; n <= 12; ++n) {
    for (int trial = 0; trial < 6; ++trial) {
      Natural x = RandomNatural(random, n), y = RandomNatural(random, n);
      Mpz mx, my, modulus, sum, difference;
      ToMpz(x, mx);
      ToMpz(y, my);
      mpz_ui_pow_ui(modulus.get(), 2, 64 * n);
      mpz_add(sum.get(), mx.get(), my.get());
      mpz_mod(sum.get(), sum.get(), modulus.get());
      mpz_sub(difference.get(), mx.get(), my.get());
      mpz_mod(difference.get(), difference.get(), modulus.get());
      const bool intoY = trial % 2 == 1;  // the sum over y and the difference over x, or not
      Word* sumOut = intoY ? y.words.data() : x.words.data();
      Word* differenceOut = intoY ? x.words.data() : y.words.data();
      detail::AddAndSubtract(sumOut, differenceOut, x.words.data(), y.words.data(), n);
      const Natural& gotSum = intoY ? y : x;
      const Natural& gotDifference = intoY ? x : y;
      Mpz s, d;
      ToMpz(gotSum, s);
      ToMpz(gotDifference, d);
      EXPECT_EQ(mpz_cmp(s.get(), sum.get()), 0) << n << " words";
      EXPECT_EQ(mpz_cmp(d.get(), difference.get()), 0) << n << " words";
    }
  }
}

TEST(NaturalWordTest, AddAndSubtractCarryThroughEveryWord) {
  const Natural ones{std::vector<Word>(5, ~Word{0})};
  Natural sum, back;
  Add(ones, Natural{{1}}, sum);
  EXPECT_EQ(sum.words, (std::vector<Word>{0, 0, 0, 0, 0, 1}));
  Subtract(sum, Natural{{1}}, back);
  EXPECT_EQ(back.words, ones.words);
  Subtract(ones, ones, back);
  EXPECT_TRUE(IsZero(back));
}

}  // namespace
}  // namespace tessarin
