// The three answer tests, as a table: key, answers held, expected flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.h"
#include "convert/convert.h"

namespace tessarin {
namespace {

// Holds ValidateField to a table of answers and flags, then checks two text helpers. Each case
// carries a key, the three answers and the flag expected, and the parameterized test builds an
// Answers from it and compares the flag that comes back. FitsDecimal has no table of its own:
// ValidateField with key "Base" and base 10 serves as its reference, so the symbol rule must
// change in both together.
struct FieldCase {
  std::string name;
  std::string key;
  std::string num;
  std::string base;
  std::string toBase;
  int ok;
};

using test::PrintTo;

class ValidateFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(ValidateFieldTest, GivesFlag) {
  const FieldCase& c = GetParam();
  Answers answers{c.num, c.base, c.toBase, "", 0};
  int ok = 7;  // any value: the test must overwrite it
  ValidateField(c.key, answers, ok);
  EXPECT_EQ(ok, c.ok);
}

// 300 characters worth 16: a base is judged by its value, so leading zeros must neither overflow
// it nor fail a length check. It stands above the table because the table copies it during static
// initialization, which runs in order of definition.
const std::string k300Digits = std::string(298, '0') + "16";

// "Num" looks only at the alphabet, "Base" also needs a base from 2 to 36 above every symbol, and
// "ToBase" needs a value other than the base's. So '1A' passes in base 11, as A is worth 10, and
// fails in base 10, while '016' and '16' count as the same base.
const std::vector<FieldCase> kFieldCases = {
    {"NumDigitAndLetter", "Num", "1A", "", "", 1},
    {"NumEmpty", "Num", "", "", "", 0},
    {"NumAllBlanks", "Num", "   ", "", "", 0},
    {"NumMinusSign", "Num", "12-3", "", "", 0},
    {"NumZero", "Num", "0", "", "", 1},
    {"NumZeros", "Num", "000", "", "", 1},
    {"NumBlankGroups", "Num", "1111 0000", "", "", 1},
    {"NumLowerCase", "Num", "ff", "", "", 0},
    {"NumBracket", "Num", "1[", "", "", 0},
    {"NumBackslash", "Num", "\\", "", "", 0},
    {"NumCloseBracket", "Num", "]", "", "", 0},
    {"NumCaret", "Num", "^", "", "", 0},
    {"NumUnderscore", "Num", "_", "", "", 0},
    {"NumBacktick", "Num", "`", "", "", 0},
    {"NumHighByte", "Num", "1\xC9", "", "", 0},
    {"BaseLetterFits", "Base", "1A", "11", "", 1},
    {"BaseLetterTooBig", "Base", "1A", "10", "", 0},
    {"BaseZIn36", "Base", "Z", "36", "", 1},
    {"BaseZIn35", "Base", "Z", "35", "", 0},
    {"BaseTwoRefusesDigitTwo", "Base", "102", "2", "", 0},
    {"BaseTwo", "Base", "101", "2", "", 1},
    {"BaseLeadingZero", "Base", "7", "016", "", 1},
    {"BaseLeadingZeroEight", "Base", "7", "08", "", 1},
    {"BaseOne", "Base", "7", "1", "", 0},
    {"BaseThirtySeven", "Base", "7", "37", "", 0},
    {"BaseEmpty", "Base", "7", "", "", 0},
    {"BasePoint", "Base", "7", "8.0", "", 0},
    {"BasePlus", "Base", "7", "+8", "", 0},
    {"BaseExponent", "Base", "7", "1E1", "", 0},
    {"BaseBlank", "Base", "7", "1 6", "", 0},
    {"BaseLong", "Base", "7", k300Digits, "", 1},
    {"BaseLongOutOfRange", "Base", "7", std::string(300, '9'), "", 0},
    {"BaseLongBelowTheDigits", "Base", "7", std::string(20, '/'), "", 0},
    {"BaseLongHighBytes", "Base", "7", std::string(20, '\x8A'), "", 0},
    {"BaseZeroNumberInTwo", "Base", "0", "2", "", 1},
    {"BaseSkipsBlanks", "Base", "1 0", "2", "", 1},
    {"ToBaseDiffers", "ToBase", "", "16", "2", 1},
    {"ToBaseSameValue", "ToBase", "", "016", "16", 0},
    {"ToBaseSameText", "ToBase", "", "10", "10", 0},
    {"ToBaseLeadingZeroSame", "ToBase", "", "10", "010", 0},
    {"ToBaseExponent", "ToBase", "", "10", "1E1", 0},
    {"ToBaseHex", "ToBase", "", "10", "&H10", 0},
    {"ToBasePoint", "ToBase", "", "10", "2.5", 0},
    {"ToBaseForty", "ToBase", "", "10", "40", 0},
    {"ToBaseOne", "ToBase", "", "10", "1", 0},
    {"ToBaseEmpty", "ToBase", "", "10", "", 0},
    {"ToBaseIgnoresNumber", "ToBase", "ZZ", "36", "2", 1},
    {"ToBaseLong", "ToBase", "", "10", k300Digits, 1},
    {"ToBaseLongBelowTheDigits", "ToBase", "", "10", std::string(20, '/'), 0},
    {"UnknownKey", "num", "1", "10", "2", 0},
    {"EmptyKey", "", "1", "10", "2", 0},
};

INSTANTIATE_TEST_SUITE_P(Answers, ValidateFieldTest, testing::ValuesIn(kFieldCases),
                         test::CaseName());

// The decimal check is the "Base" test's symbol rule in base 10.
TEST(FitsDecimalTest, AgreesWithTheBaseTestInTen) {
  // The empty and blank texts are held to agreement only; no particular flag is fixed for them
  // here.
  for (const std::string num : {"0", "0123456789", "9 9", "A", "1A", "Z9", " ", "", "\x8a", "-1"}) {
    int ok = 0;
    ValidateField("Base", Answers{num, "10", "", "", 0}, ok);
    EXPECT_EQ(FitsDecimal(num), ok == 1) << num;
  }
}

TEST(UpperCaseTest, TurnsOnlyAToZ) {
  EXPECT_EQ(UpperCase("ff 0x1z"), "FF 0X1Z");
  // The neighbours of the letter ranges must stay as they are: @ and [ enclose A to Z, ` and {
  // enclose a to z. Bytes above 127 stay too, so UTF-8 text is not damaged.
  EXPECT_EQ(UpperCase("\xe4\xb5{}`@[Zz"), "\xe4\xb5{}`@[ZZ");
  EXPECT_EQ(UpperCase(""), "");
}

}  // namespace
}  // namespace tessarin
