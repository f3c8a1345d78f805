// The fast conversion held to the paper method: the same text or the same
// stop for every input, over an exhaustive table of small cases for all base
// pairs and thousands of random ones, with the engine's cutoffs forced low and
// at their defaults. Above the sizes the paper method can reach in a test,
// round trips and GMP.
#include <gmp.h>
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "base/stop.h"
#include "conversion_outcome.h"
#include "convert/convert.h"
#include "convert/convert_number.h"
#include "convert/symbols.h"
#include "cutoff_cases.h"
#include "reference/paper_conversion.h"

namespace tessarin {
namespace {

using oracle::Outcome;

constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

using oracle::CutoffCase;

// The paper method runs once per input (it is the slow side); the engine runs
// at each set of cutoffs and must give the same outcome.
class FastConversionTest : public ::testing::Test {
 protected:
  void ExpectSameAsPaper(const std::string& num, const std::string& base,
                         const std::string& toBase) {
    const std::string expected = Outcome(ConvertOnPaper, num, base, toBase);
    for (const CutoffCase& c : oracle::CutoffCases()) {
      const std::string got =
          Outcome([&](const std::string& n, const std::string& b, const std::string& t,
                      std::string& r) { ConvertWithEngine(n, b, t, r, c.cutoffs); },
                  num, base, toBase);
      ASSERT_EQ(got, expected) << "'" << num << "' from " << base << " to " << toBase
                               << ", cutoffs " << c.name;
    }
  }

  std::string RandomNumber(unsigned base, std::size_t count) {
    std::string num;
    const bool zeros = random_() % 4 == 0;  // a run of leading zeros
    for (std::size_t i = 0; i < count; ++i) {
      num += zeros && i < count / 3 ? '0' : kAlphabet[random_() % base];
    }
    if (random_() % 8 == 0 && !num.empty()) num.insert(random_() % num.size(), " ");
    return num;
  }

  std::mt19937_64 random_{20240612};
};

// Every pair of bases, with numbers that carry leading zeros, the largest
// symbol and the edges of the first word.
TEST_F(FastConversionTest, EveryBasePairMatchesThePaperMethod) {
  for (unsigned from = 2; from <= 36; ++from) {
    const std::string top(1, kAlphabet[from - 1]);
    const std::vector<std::string> numbers = {"",
                                              "0",
                                              "00",
                                              "000",
                                              "1",
                                              "01",
                                              "001",
                                              top,
                                              "0" + top,
                                              "00" + top,
                                              "10",
                                              top + top + top,
                                              "0" + top + "0" + top,
                                              "1" + std::string(13, '0'),
                                              "0" + std::string(20, top[0]),
                                              " 0 1 ",
                                              "000000000000000000001"};
    for (unsigned to = 2; to <= 36; ++to) {
      for (const std::string& num : numbers) {
        ASSERT_NO_FATAL_FAILURE(ExpectSameAsPaper(num, std::to_string(from), std::to_string(to)));
      }
    }
  }
}

TEST_F(FastConversionTest, RandomNumbersMatchThePaperMethod) {
  for (int round = 0; round < 2000; ++round) {
    const auto from = static_cast<unsigned>(2 + random_() % 35);
    const auto to = static_cast<unsigned>(2 + random_() % 35);
    const std::size_t count = round % 250 == 0 ? 100 + random_() % 150 : random_() % 40;
    std::string base = std::to_string(from), toBase = std::to_string(to);
    if (round % 10 == 0) base = "0" + base;  // normal form is the checks' business
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsPaper(RandomNumber(from, count), base, toBase));
  }
}

TEST_F(FastConversionTest, StopsAsThePaperMethodDoes) {
  const std::vector<std::vector<std::string>> cases = {
      {"12G", "16", "10"}, {"19", "9", "2"},    {"z", "35", "10"},     {"1-2", "10", "2"},
      {"12", "1", "10"},   {"12", "37", "2"},   {"12", "10", ""},      {"12", "1A", "10"},
      {"FF", "16", "0"},   {"7", "010", "010"}, {"10 10", "10", "10"}, {"ff", "16", "10"}};
  for (const auto& c : cases) ASSERT_NO_FATAL_FAILURE(ExpectSameAsPaper(c[0], c[1], c[2]));
}

std::string GmpText(const std::string& num, unsigned from, unsigned to) {
  mpz_t value;
  mpz_init(value);
  mpz_set_str(value, num.c_str(), static_cast<int>(from));
  std::string text(mpz_sizeinbase(value, static_cast<int>(to)) + 2, '\0');
  mpz_get_str(text.data(), static_cast<int>(to), value);
  mpz_clear(value);
  text.resize(text.find('\0'));
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Past the paper method's reach: GMP gives the value, and the way back gives
// the number in normal form.
TEST(FastConversionLongTest, LongNumbersMatchGmpAndComeBack) {
  std::mt19937_64 random(77);
  const std::vector<std::vector<unsigned>> cases = {
      {36, 10, 21000}, {16, 10, 1024},  {10, 2, 9800}, {2, 36, 32767},
      {10, 36, 32767}, {10, 16, 32767}, {7, 31, 5000}, {35, 3, 6000}};
  for (const auto& c : cases) {
    std::string num(1, kAlphabet[1 + random() % (c[0] - 1)]);
    while (num.size() < c[2]) num += kAlphabet[random() % c[0]];
    std::string there, back;
    ConvertNumber(num, std::to_string(c[0]), std::to_string(c[1]), there);
    ASSERT_EQ(there, GmpText(num, c[0], c[1])) << c[0] << " to " << c[1];
    ConvertNumber(there, std::to_string(c[1]), std::to_string(c[0]), back);
    ASSERT_EQ(back, num) << c[0] << " to " << c[1] << " and back";
  }
}

TEST(FastConversionLongTest, InternalNumbersHaveNoTextLimit) {
  // 21,100 symbols of base 36 are worth more than 32,767 decimal digits, yet
  // their base-35 answer fits.
  std::mt19937_64 random(5);
  std::string num = "Z";
  while (num.size() < 21100) num += kAlphabet[random() % 36];
  std::string result;
  ConvertNumber(num, "36", "35", result);
  EXPECT_EQ(result, GmpText(num, 36, 35));
  EXPECT_LE(result.size(), kMaxText);
}

TEST(FastConversionLongTest, AnswerOverTheTextLimitStops) {
  const std::string num(12000, 'Z');  // 62,000 binary digits
  std::string result = "kept";
  EXPECT_THROW(ConvertNumber(num, "36", "2", result), Stop);
  EXPECT_EQ(result, "kept");
  // A leading zero pads the decimal answer to base^(n - 1)'s length: past the limit.
  // 36^21055 has 32,768 decimal digits; the value without the zero has 32,767.
  const std::string padded = "0" + std::string(21055, '1');
  EXPECT_THROW(ConvertNumber(padded, "36", "10", result), Stop);
  ConvertNumber(padded.substr(1), "36", "10", result);
  EXPECT_EQ(result, GmpText(padded.substr(1), 36, 10));
  EXPECT_EQ(result.size(), kMaxText);
}

TEST(DecimalAnswerLengthTest, LeadingZeroCountsThePowerOfTheBase) {
  EXPECT_EQ(DecimalAnswerLength(16, 3, true, 2), 3u);   // '00F' -> '015'
  EXPECT_EQ(DecimalAnswerLength(16, 2, true, 2), 2u);   // '0F' -> '15'
  EXPECT_EQ(DecimalAnswerLength(16, 3, false, 3), 3u);  // '100' -> '256'
  EXPECT_EQ(DecimalAnswerLength(2, 1, true, 1), 1u);    // '0' -> '0'
  EXPECT_EQ(DecimalAnswerLength(36, 1, false, 1), 1u);
}

// The arithmetic forms of the alphabet that the one-pass reading and the
// answer's writing use, against the table, for every byte and every value.
TEST(SymbolArithmeticTest, AgreesWithTheTable) {
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(SymbolValueOf(static_cast<std::uint8_t>(c)), kSymbolValues[c]) << "byte " << c;
  }
  for (std::uint8_t value = 0; value < 36; ++value) {
    EXPECT_EQ(SymbolOf(value), kSymbols[value]) << "value " << int{value};
  }
}

}  // namespace
}  // namespace tessarin
