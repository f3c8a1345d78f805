// The leaves of the radix conversion, single words to digits, against the
// division method in every base 2 to 36 and every digit count a word holds.
// The fraction method goes wrong, if it does, where the digits still to come
// are all B - 1 (the fraction is closest to its next whole digit there), so
// the values below are mostly of that kind and of the powers next to them.
#include "arith/radix_leaves.h"

#include <gtest/gtest.h>

#include "arith/natural.h"

#include <random>
#include <string>
#include <vector>

namespace tessarin {
namespace {

using detail::DigitsPerWord;

// The count digits of w by repeated division, most significant first.
std::vector<DigitValue> DividedDigits(Word w, unsigned base, int count) {
  std::vector<DigitValue> digits(static_cast<std::size_t>(count));
  for (int i = count; i-- > 0; w /= base) digits[static_cast<std::size_t>(i)] = w % base;
  return digits;
}

Word PowerOf(unsigned base, int exponent) {
  Word power = 1;
  for (int i = 0; i < exponent; ++i) power *= base;
  return power;
}

// Values below base^count that test the fraction's error at each digit.
std::vector<Word> EdgeValues(unsigned base, int count, std::mt19937_64& random) {
  const Word n = PowerOf(base, count);
  std::vector<Word> values = {0, 1, n - 1, n - 2, n / 2, n / base, n - n / base};
  for (int j = 0; j < count; ++j) {
    const Word power = PowerOf(base, j);
    values.insert(values.end(), {power, power - 1, power + 1, n - power});
    // Every digit below j at base - 1, the ones above random.
    for (int draw = 0; draw < 8; ++draw) {
      values.push_back(random() % (n / power) * power + (power - 1));
    }
  }
  if (n <= 5000) {
    for (Word w = 0; w < n; ++w) values.push_back(w);
  }
  for (int draw = 0; draw < 500; ++draw) values.push_back(random() % n);
  std::erase_if(values, [n](Word w) { return w >= n; });  // power + 1 in base 2
  return values;
}

std::string Show(const std::vector<DigitValue>& digits) {
  std::string text;
  for (const DigitValue d : digits) text += std::to_string(d) + ' ';
  return text;
}

class RadixLeavesTest : public ::testing::TestWithParam<unsigned> {
 protected:
  std::mt19937_64 random_{GetParam()};
};

TEST_P(RadixLeavesTest, EveryCountMatchesDivision) {
  const unsigned base = GetParam();
  for (int count = 1; count <= DigitsPerWord(base); ++count) {
    for (const Word w : EdgeValues(base, count, random_)) {
      std::vector<DigitValue> digits(static_cast<std::size_t>(count), 99);
      detail::WriteLeaf(w, base, count, digits.data());
      ASSERT_EQ(Show(digits), Show(DividedDigits(w, base, count)))
          << "w = " << w << ", count " << count;
    }
  }
}

TEST_P(RadixLeavesTest, GroupsGoMostSignificantFirst) {
  const unsigned base = GetParam();
  const int k = DigitsPerWord(base);
  const Word top = PowerOf(base, k);
  const std::vector<Word> groups = {top - 1, 0, 1, random_() % top, top / 2};
  std::vector<DigitValue> expected;
  for (std::size_t i = groups.size(); i-- > 0;) {
    const auto digits = DividedDigits(groups[i], base, k);
    expected.insert(expected.end(), digits.begin(), digits.end());
  }
  std::vector<DigitValue> digits(expected.size() + 1, 99);
  detail::WriteLeaves(groups.data(), groups.size(), base, digits.data());
  EXPECT_EQ(digits.back(), 99) << "written past the groups";
  digits.pop_back();
  EXPECT_EQ(Show(digits), Show(expected));
}

TEST_P(RadixLeavesTest, TrimmedHasNoLeadingZeros) {
  const unsigned base = GetParam();
  const int k = DigitsPerWord(base);
  for (int count = 1; count <= k; ++count) {
    const Word low = PowerOf(base, count - 1);
    for (const Word w : {low, 2 * low - 1, low * (base - 1) + random_() % low}) {
      std::vector<DigitValue> digits(static_cast<std::size_t>(k), 99);
      ASSERT_EQ(detail::WriteLeafTrimmed(w, base, digits.data()), static_cast<std::size_t>(count))
          << "w = " << w;
      digits.resize(static_cast<std::size_t>(count));
      EXPECT_EQ(Show(digits), Show(DividedDigits(w, base, count))) << "w = " << w;
    }
  }
}

// The width digits of y by repeated division by the base.
std::vector<DigitValue> DividedDigits(Natural y, unsigned base, std::size_t width) {
  const WordDivisor d = MakeWordDivisor(base);
  std::vector<DigitValue> digits(width);
  for (std::size_t i = width; i-- > 0;) digits[i] = static_cast<DigitValue>(DivideByWord(y, d));
  EXPECT_TRUE(IsZero(y)) << "the value has more than " << width << " digits";
  return digits;
}

// Numbers below base^width where a fraction is closest to its next digit:
// every digit below some place at base - 1, and the neighbours of powers.
std::vector<Natural> FractionEdges(unsigned base, std::size_t width, std::mt19937_64& random) {
  Natural n{{1}};
  for (std::size_t i = 0; i < width; ++i) MultiplyAddWord(n, base, 0);
  Natural one{{1}}, nMinusOne;
  Subtract(n, one, nMinusOne);
  std::vector<Natural> values = {Natural{}, one, nMinusOne};
  for (std::size_t place : {std::size_t{1}, width / 3, width / 2, width - 1}) {
    Natural power{{1}}, lowNines, mixed{{0}};
    for (std::size_t i = 0; i < place; ++i) MultiplyAddWord(power, base, 0);
    Subtract(power, one, lowNines);  // every digit below place at base - 1
    values.push_back(power);
    values.push_back(lowNines);
    for (std::size_t i = place; i < width; ++i) MultiplyAddWord(mixed, base, random() % base);
    Multiply(mixed, power, mixed);
    Add(mixed, lowNines, mixed);
    values.push_back(mixed);
  }
  for (int draw = 0; draw < 4; ++draw) {
    Natural r{{0}};
    for (std::size_t i = 0; i < width; ++i) MultiplyAddWord(r, base, random() % base);
    values.push_back(r);
  }
  for (Natural& v : values) Trim(v);
  return values;
}

TEST_P(RadixLeavesTest, FractionsOfEveryWidthMatchDivision) {
  const unsigned base = GetParam();
  const auto k = static_cast<std::size_t>(DigitsPerWord(base));
  detail::LeafFractions fractions(base, {});
  for (std::size_t groups = 1; groups <= 24; ++groups) {
    const std::size_t width = groups * k;
    EXPECT_FALSE(fractions.Ready(width)) << "the first leaf of a width is divided";
    ASSERT_TRUE(fractions.Ready(width));
    for (const Natural& y : FractionEdges(base, width, random_)) {
      std::vector<DigitValue> digits(width + 1, 99);
      fractions.Write(y, width, digits.data());
      EXPECT_EQ(digits.back(), 99) << "written past the width";
      digits.pop_back();
      ASSERT_EQ(Show(digits), Show(DividedDigits(y, base, width))) << "width " << width;
    }
  }
}

TEST_P(RadixLeavesTest, FractionOfANumberPastItsWidthStops) {
  const unsigned base = GetParam();
  const auto width = static_cast<std::size_t>(3 * DigitsPerWord(base));
  detail::LeafFractions fractions(base, {});
  fractions.Ready(width);
  ASSERT_TRUE(fractions.Ready(width));
  Natural n{{1}};
  for (std::size_t i = 0; i < width; ++i) MultiplyAddWord(n, base, 0);
  std::vector<DigitValue> digits(width);
  EXPECT_ANY_THROW(fractions.Write(n, width, digits.data()));  // base^width itself
  MultiplyAddWord(n, 2, 1);
  EXPECT_ANY_THROW(fractions.Write(n, width, digits.data()));
}

std::vector<unsigned> EveryBase() {
  std::vector<unsigned> bases;
  for (unsigned base = 2; base <= 36; ++base) bases.push_back(base);
  return bases;
}

INSTANTIATE_TEST_SUITE_P(Bases, RadixLeavesTest, ::testing::ValuesIn(EveryBase()),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                           return "Base" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace tessarin
