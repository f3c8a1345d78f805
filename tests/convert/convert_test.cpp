// Digit symbols and the conversion, from the worked examples, plus a property
// test against GMP on random numbers and base pairs.
#include <gmp.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/stop.h"
#include "case_names.h"
#include "convert/convert.h"
#include "reference/paper_conversion.h"

namespace tessarin {
namespace {

// The message of the stop that body raises, or "" when it raises none.
std::string StopMessage(const std::function<void()>& body) {
  // Only a Stop is caught. Another exception type leaves this function and fails the test, so it
  // cannot pass for "no stop".
  try {
    body();
  } catch (const Stop& stop) {
    // The message is copied into a string, so the result does not depend on the stop object, which
    // ends with the handler.
    return std::string(stop.message);
  }
  return "";
}

// One call of DigitSymbol. An out of "unchanged" stands for a mode that must leave the output
// alone, because GivesText starts its output with that very text.
struct SymbolCase {
  std::string name;
  std::string mode;
  std::string in;
  std::string out;
};

using test::PrintTo;

class DigitSymbolTest : public testing::TestWithParam<SymbolCase> {};

TEST_P(DigitSymbolTest, GivesText) {
  const SymbolCase& c = GetParam();
  // The starting text differs from the real answers, so a call that writes nothing shows up.
  std::string out = "unchanged";
  DigitSymbol(c.mode, c.in, out);
  EXPECT_EQ(out, c.out);
}

// Input and output are the same string here, so DigitSymbol must have finished reading the symbol
// before it overwrites it.
TEST_P(DigitSymbolTest, WorksInPlace) {
  const SymbolCase& c = GetParam();
  std::string text = c.in;
  DigitSymbol(c.mode, text, text);
  // For an unknown mode the string still holds the input, not the marker word.
  EXPECT_EQ(text, c.out == "unchanged" ? c.in : c.out);
}

// The letter rule is the character code less 55, after lower case is raised: A is 65 - 55 = 10, a
// blank is 32 - 55 = -23. The byte C8 counts as unsigned, 200 - 55 = 145. In the other direction,
// 15 becomes 15 + 55 = 70, which is F.
INSTANTIATE_TEST_SUITE_P(Symbols, DigitSymbolTest,
                         testing::ValuesIn(std::vector<SymbolCase>{
                             {"DigitIsItself", "Decimal", "7", "7"},
                             {"LetterA", "Decimal", "A", "10"},
                             {"LowerA", "Decimal", "a", "10"},
                             {"LetterZ", "Decimal", "Z", "35"},
                             {"LowerZ", "Decimal", "z", "35"},
                             {"BlankByLetterRule", "Decimal", " ", "-23"},
                             {"HighByteByLetterRule", "Decimal", "\xC8", "145"},
                             {"SingleCharacterIsItself", "Other Base", "7", "7"},
                             {"TenIsA", "Other Base", "10", "A"},
                             {"FifteenIsF", "Other Base", "15", "F"},
                             {"ThirtyFiveIsZ", "Other Base", "35", "Z"},
                             {"UnknownModeKeepsOut", "decimal", "7", "unchanged"},
                         }),
                         test::CaseName());

// Going to a symbol adds 55, and the sum must fit a byte: 200 gives 255, the last that does, while
// 201 gives 256 and -56 gives -1, which both stop.
TEST(DigitSymbolStops, OnEmptySymbolAndOutOfRangeValue) {
  std::string out;
  EXPECT_EQ(StopMessage([&] { DigitSymbol("Decimal", "", out); }), kIllegalFunctionCall);
  EXPECT_EQ(StopMessage([&] { DigitSymbol("Other Base", "201", out); }), kIllegalFunctionCall);
  EXPECT_EQ(StopMessage([&] { DigitSymbol("Other Base", "-56", out); }), kIllegalFunctionCall);
  EXPECT_EQ(StopMessage([&] { DigitSymbol("Other Base", "200", out); }), "");
  EXPECT_EQ(out, "\xFF");
}

// The bases are text, as ConvertNumber takes them, so cases can also cover spellings such as
// "016".
struct ConversionCase {
  std::string name;
  std::string num;
  std::string base;
  std::string toBase;
  std::string result;
};

class ConvertNumberTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertNumberTest, GivesText) {
  const ConversionCase& c = GetParam();
  // Old text in the result must be replaced, not added to, even when the answer is a plain "0".
  std::string result = "stale";
  ConvertNumber(c.num, c.base, c.toBase, result);
  EXPECT_EQ(result, c.result);
}

// Leading zeros depend on the target: into decimal, "00F" keeps one and gives "015", while "0F"
// gives "15"; into binary they go. Decimal to decimal copies the text, blanks included. Elsewhere
// blanks are skipped: "1 000 000" in base 36 is LFLS, since 21 * 46656 + 15 * 1296 + 21 * 36 + 28
// = 1000000. "ZZ" is 1295, in base 35 1 * 1225 + 2 * 35 + 0, so "120".
INSTANTIATE_TEST_SUITE_P(Examples, ConvertNumberTest,
                         testing::ValuesIn(std::vector<ConversionCase>{
                             {"HexToDecimal", "FF", "16", "10", "255"},
                             {"HexToOctal", "FF", "16", "8", "377"},
                             {"DecimalToHex", "255", "10", "16", "FF"},
                             {"DecimalToBinary", "255", "10", "2", "11111111"},
                             {"BinaryToHex", "11111111", "2", "16", "FF"},
                             {"ZeroInBase7", "0", "7", "3", "0"},
                             {"ZeroToDecimal", "0", "36", "10", "0"},
                             {"ZeroFromDecimal", "0", "10", "36", "0"},
                             {"ZToDecimal", "Z", "36", "10", "35"},
                             {"TenBase36ToDecimal", "10", "36", "10", "36"},
                             {"DecimalToZ", "35", "10", "36", "Z"},
                             {"DecimalToTen", "36", "10", "36", "10"},
                             {"DecimalToZZ", "1295", "10", "36", "ZZ"},
                             {"DecimalToZZZ", "46655", "10", "36", "ZZZ"},
                             {"TenZsToDecimal", "ZZZZZZZZZZ", "36", "10", "3656158440062975"},
                             {"DecimalToTenZs", "3656158440062975", "10", "36", "ZZZZZZZZZZ"},
                             {"LowerCaseCounts", "ff", "16", "10", "255"},
                             {"LeadingZeroDroppedByDivision", "0F", "16", "2", "1111"},
                             {"DecimalLeadingZerosDropped", "007", "10", "2", "111"},
                             {"OneLeadingZeroInDecimalAnswer", "0F", "16", "10", "15"},
                             {"TwoLeadingZerosInDecimalAnswer", "00F", "16", "10", "015"},
                             {"ZerosInDecimalAnswer", "000", "2", "10", "0"},
                             {"DecimalToDecimalCopies", "0 12", "10", "10", "0 12"},
                             {"EmptyGivesZeroIntoDecimal", "", "16", "10", "0"},
                             {"EmptyGivesZeroOutOfDecimal", "", "10", "2", "0"},
                             {"BlanksSeparateGroups", "1111 0000", "2", "16", "F0"},
                             {"BlanksInDecimal", "1 000 000", "10", "36", "LFLS"},
                             {"SourceBaseLeadingZero", "FF", "016", "10", "255"},
                             {"SourceTenWithLeadingZero", "255", "010", "16", "FF"},
                             {"TargetBaseLeadingZero", "255", "10", "016", "FF"},
                             {"TargetTenWithLeadingZero", "FF", "16", "010", "255"},
                             {"Base36To35", "ZZ", "36", "35", "120"},
                             {"Base2To36", "100011", "2", "36", "Z"},
                         }),
                         test::CaseName());

TEST(ConvertNumberStops, OutsideWhatTheDialoguePasses) {
  std::string result;
  // Each row is number, source base and target base. Z is 35, so base 35 must refuse it. A base of
  // 300 nines fits no machine integer and must stop rather than wrap into range. The character /
  // comes just before 0 in ASCII, so it tests the lower edge of the digit check. The last row
  // shows that decimal to decimal checks its symbols although it copies the text.
  for (const auto& args : std::vector<std::array<std::string, 3>>{
           {"12-3", "10", "16"},  // not a symbol
           {"1A", "10", "16"},    // not below the base
           {"2", "2", "10"},
           {"Z", "35", "10"},
           {"7", "1", "10"},  // bases out of range or not digits
           {"7", "37", "10"},
           {"7", "", "10"},
           {"7", "10", "+8"},
           {"7", "10", std::string(300, '9')},
           {"7", std::string(20, '/'), "10"},
           {"\xC8", "36", "10"},
           {"A", "10", "10"}}) {
    EXPECT_EQ(StopMessage([&] { ConvertNumber(args[0], args[1], args[2], result); }),
              kIllegalFunctionCall)
        << args[0] << " " << args[1] << " " << args[2];
  }
}

// GMP's reading of a number, for comparing values.
std::string GmpConvert(const std::string& num, int from, int to) {
  mpz_t value;
  mpz_init_set_str(value, num.c_str(), from);
  std::string text(mpz_sizeinbase(value, to) + 2, '\0');
  // The negative base makes GMP write upper-case letters, which is what ConvertNumber gives.
  mpz_get_str(text.data(), -to, value);
  mpz_clear(value);
  text.resize(text.find('\0'));
  return text;
}

// Needed because answers into decimal may keep leading zeros, and the random numbers may start
// with them.
std::string StripLeadingZeros(const std::string& text) {
  const auto first = text.find_first_not_of('0');
  return first == std::string::npos ? "0" : text.substr(first);
}

// Each round checks the value against GMP, then converts the answer back, so a decimal answer with
// leading zeros is also read as input.
TEST(ConvertNumberProperty, AgreesWithGmpAndComesBack) {
  std::mt19937 random(20261222);
  const std::string symbols = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int round = 0; round < 300; ++round) {
    const int from = 2 + static_cast<int>(random() % 35);
    // This draws from 2 to 35, one value fewer than for the source; moving up the draws at or
    // above it leaves a gap there. With source 10, a draw of 9 stays, 10 becomes 11 and 35 becomes
    // 36, so the bases differ and the copying path is not taken.
    int to = 2 + static_cast<int>(random() % 34);
    if (to >= from) ++to;
    // The first 250 rounds use up to 12 symbols, which fit 64 bits even in base 36; the last 50 go
    // up to 120, far past a word.
    const std::size_t length = 1 + random() % (round < 250 ? 12 : 120);
    std::string num;
    for (std::size_t i = 0; i < length; ++i) num += symbols[random() % from];
    std::string there, back;
    ConvertNumber(num, std::to_string(from), std::to_string(to), there);
    ASSERT_EQ(StripLeadingZeros(there), GmpConvert(num, from, to))
        << num << " " << from << ">" << to;
    ConvertNumber(there, std::to_string(to), std::to_string(from), back);
    ASSERT_EQ(StripLeadingZeros(back), StripLeadingZeros(num));
    // Outside decimal an answer must carry no leading zeros at all, which the stripped comparison
    // above would hide.
    if (to != 10) {
      EXPECT_EQ(there, StripLeadingZeros(there));
    }
  }
}

}  // namespace
}  // namespace tessarin
