// Radix conversion against GMP, both ways, every base 2 to 36, with the
// cutoffs forced low so that the divide-and-conquer paths run on small numbers
// and at their defaults on numbers of tens of thousands of digits.
#include "arith/radix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.h"
#include "cutoff_cases.h"
#include "oracle.h"

namespace tessarin {
namespace {

using oracle::FromMpz;
using oracle::FromText;
using oracle::Mpz;
using oracle::RandomDigits;
using oracle::RandomNatural;
using oracle::ToMpz;
using oracle::ToText;

using oracle::CutoffCase;

// The cutoffs arrive as the test parameter, so the bodies below run unchanged for the forced low
// cases and the rest.
class RadixTest : public ::testing::TestWithParam<CutoffCase> {
 protected:
  // GoogleTest builds a new fixture for each test, so the generator restarts at 42: a given test
  // sees the same numbers under each cutoff case, and a failure repeats.
  std::mt19937_64 random_{42};
  const RadixCutoffs& cutoffs() const { return GetParam().cutoffs; }
};

// GMP's text of x, the expected value of the tests. A positive base makes mpz_get_str write
// lower-case letters, so text compared with it must use lower case too.
std::string GmpText(const Natural& x, unsigned base) {
  Mpz m;
  ToMpz(x, m);
  // Two extra characters hold a sign and the terminating NUL, which mpz_sizeinbase does not count.
  std::string text(mpz_sizeinbase(m.get(), static_cast<int>(base)) + 2, '\0');
  mpz_get_str(text.data(), static_cast<int>(base), m.get());
  // mpz_sizeinbase may be one too large when the base is not a power of two, so the true end is
  // the first NUL, not the buffer's size.
  text.resize(text.find('\0'));
  return text;
}

// Text with no nonzero digit, empty text included, becomes "0"; "007" becomes "7".
std::string WithoutLeadingZeros(const std::string& text) {
  const auto first = text.find_first_not_of('0');
  return first == std::string::npos ? "0" : text.substr(first);
}

TEST_P(RadixTest, EveryBaseBothWays) {
  for (unsigned base = 2; base <= 36; ++base) {
    // The counts sit around sizes where a 64-bit word fills: 10^19 is below 2^64 and 10^20 above
    // it, and 65 binary digits need a second word.
    for (std::size_t count : {0, 1, 2, 11, 12, 13, 19, 20, 64, 65, 150, 700}) {
      const std::vector<DigitValue> digits = RandomDigits(random_, count, base);
      Natural value;
      DigitsToNatural(digits, base, value, cutoffs());
      Mpz expected;
      // mpz_set_str rejects an empty string, so no digits are given to GMP as "0".
      mpz_set_str(expected.get(), count ? ToText(digits).c_str() : "0", static_cast<int>(base));
      ASSERT_EQ(value.words, FromMpz(expected).words) << "base " << base << ", " << count;
      std::vector<DigitValue> back;
      // The random digits may begin with zeros, which the value cannot keep. With width 0 the way
      // back must drop them, and no digits at all must come back as a single 0.
      NaturalToDigits(value, base, 0, back, cutoffs());
      ASSERT_EQ(ToText(back), WithoutLeadingZeros(ToText(digits))) << "base " << base;
    }
  }
}

TEST_P(RadixTest, NumbersOfEveryWordCountToDigits) {
  // Past four times the default split cutoff: a whole number is written by
  // words up to 80 words, three groups a sweep in bases 3 and 10.
  for (unsigned base : {3u, 10u, 16u, 35u, 36u}) {
    // Sizes 81 to 84 lie past the 80 words named above, so the loop crosses that change of method.
    for (std::size_t size = 0; size <= 84; ++size) {
      const Natural x = RandomNatural(random_, size);
      std::vector<DigitValue> digits;
      NaturalToDigits(x, base, 0, digits, cutoffs());
      ASSERT_EQ(ToText(digits), GmpText(x, base)) << "base " << base << ", " << size;
    }
  }
}

TEST_P(RadixTest, PowersOfTheBaseAndTheirNeighbours) {
  // base^n - 1, base^n and base^n + 1 sit on the edges of every group and power.
  for (unsigned base : {3u, 7u, 10u, 36u}) {
    // From 19 the exponents double up to 304: 19, 38, 76, 152, 304. Base 10 has 19 whole digits in
    // 64 bits, so these are full groups there; 18 and 305 fall one digit beside them.
    for (unsigned long n : {18ul, 19ul, 38ul, 76ul, 152ul, 304ul, 305ul}) {
      Mpz power;
      mpz_ui_pow_ui(power.get(), base, n);
      for (int delta = -1; delta <= 1; ++delta) {
        Mpz x;
        // The _ui functions take an unsigned long, in which -1 would be a huge number, so the
        // lower neighbour needs a subtraction.
        if (delta < 0) mpz_sub_ui(x.get(), power.get(), 1);
        if (delta >= 0) mpz_add_ui(x.get(), power.get(), static_cast<unsigned long>(delta));
        const Natural value = FromMpz(x);
        std::vector<DigitValue> digits;
        NaturalToDigits(value, base, 0, digits, cutoffs());
        ASSERT_EQ(ToText(digits), GmpText(value, base)) << base << "^" << n << " " << delta;
        Natural back;
        DigitsToNatural(digits, base, back, cutoffs());
        ASSERT_EQ(back.words, value.words);
      }
    }
  }
}

// The width is a minimum: a larger one pads, a smaller one never cuts digits off. The one vector
// is reused throughout, so a call must replace what it held rather than append.
TEST_P(RadixTest, WidthPadsWithLeadingZeros) {
  for (unsigned base : {2u, 10u, 36u}) {
    const Natural x = RandomNatural(random_, 3);
    const std::string text = GmpText(x, base);
    std::vector<DigitValue> digits;
    NaturalToDigits(x, base, text.size() + 7, digits, cutoffs());
    EXPECT_EQ(ToText(digits), std::string(7, '0') + text);
    // Width 1 is far below what the number needs, and its whole text must still come out.
    NaturalToDigits(x, base, 1, digits, cutoffs());
    EXPECT_EQ(ToText(digits), text);
    // Zero with width 0 still gives one digit, while width 4 gives exactly four.
    NaturalToDigits(Natural{}, base, 0, digits, cutoffs());
    EXPECT_EQ(ToText(digits), "0");
    NaturalToDigits(Natural{}, base, 4, digits, cutoffs());
    EXPECT_EQ(ToText(digits), "0000");
  }
}

INSTANTIATE_TEST_SUITE_P(Cutoffs, RadixTest, ::testing::ValuesIn(oracle::CutoffCases()),
                         test::CaseName());

// Tens of thousands of digits at the default cutoffs: the sizes the program
// meets, where every level of the power table is used.
TEST(RadixLongTest, LongNumbersMatchGmp) {
  std::mt19937_64 random(99);
  for (unsigned base : {2u, 7u, 10u, 16u, 35u, 36u}) {
    // Adding the base varies the length, for example 21007 digits in base 7, so the sizes are not
    // all alike.
    const std::vector<DigitValue> digits =
        RandomDigits(random, base == 10 ? 40000 : 21000 + base, base);
    Natural value;
    DigitsToNatural(digits, base, value);
    Mpz expected;
    mpz_set_str(expected.get(), ToText(digits).c_str(), static_cast<int>(base));
    ASSERT_EQ(value.words, FromMpz(expected).words) << base;
    // The targets 10 and 36 also occur as source bases, so some rounds return to the base they
    // came from.
    for (unsigned to : {10u, 36u, 35u, 8u}) {
      std::vector<DigitValue> out;
      NaturalToDigits(value, to, 0, out);
      ASSERT_EQ(ToText(out), GmpText(value, to)) << base << " to " << to;
    }
  }
}

TEST(DigitCountOfPowerTest, MatchesGmpForEveryBase) {
  for (unsigned radix : {10u, 2u, 36u}) {
    for (unsigned base = 2; base <= 36; ++base) {
      // Exponents go one by one to 64, then in steps of 97: 64, 161, 258 and on to 2974.
      for (std::size_t exponent = 0; exponent <= 3000; exponent += exponent < 64 ? 1 : 97) {
        Mpz power;
        mpz_ui_pow_ui(power.get(), base, exponent);
        // The length of the written text is exact, where mpz_sizeinbase could be one too high for
        // radix 10. For 2^10 = 1024 it is 4.
        const std::size_t expected = GmpText(FromMpz(power), radix).size();
        ASSERT_EQ(DigitCountOfPower(base, exponent, radix), expected)
            << base << "^" << exponent << " in base " << radix;
        // Both functions must give GMP's count, so on these exponents they must also agree with
        // each other.
        if (exponent % 7 == 0) {
          ASSERT_EQ(DigitCountOfPowerExactly(base, exponent, radix), expected)
              << base << "^" << exponent << " in base " << radix;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tessarin
