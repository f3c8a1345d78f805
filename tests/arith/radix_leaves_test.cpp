// The leaves of the radix conversion, single words to digits, against the
// division method in every base 2 to 36 and every digit count a word holds.
// The fraction method goes wrong, if it does, where the digits still to come
// are all B - 1 (the fraction is closest to its next whole digit there), so
// the values below are mostly of that kind and of the powers next to them.
#include "arith/radix_leaves.h"

#include <gtest/gtest.h>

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
