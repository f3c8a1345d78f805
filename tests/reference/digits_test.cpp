// Digit strings: the paper method's worked examples and edge cases as tables,
// results written over their own operands, random operands checked against GMP
// for value and length, and the text-length limit.
#include "reference/digits.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/stop.h"
#include "case_names.h"
#include "oracle.h"

namespace tessarin {
namespace {

// The character comes first here, the reverse of the string constructor it calls. Both arguments
// convert to each other implicitly, so a swapped call would still compile and build a wrong text.
DigitString Repeat(char c, std::size_t count) {
  return DigitString(count, c);
}

// One row for any of the tables below. Rows are written by position, so the order of the fields is
// part of every table. What a and b stand for depends on the routine: base and exponent for a
// power, dividend and divisor for a division, and b stays empty where there is one operand.
struct Case {
  std::string name;
  DigitString a;
  DigitString b;
  DigitString want;
  // Last and with a default, so that rows for the other routines can end after want.
  DigitString want_remainder = {};  // DivideDigits only
};

using test::PrintTo;

// Every result variable starts with something else in it, so a routine that
// appends to its result instead of writing it shows.
const DigitString kStale = "77";

// Each routine has a fixture class of its own, because a table is bound to a suite by its class
// name: rows given to one class run only through that class's test.
class StripZerosTable : public testing::TestWithParam<Case> {};

// StripZeros works in place, so the test hands it a copy of the constant parameter.
TEST_P(StripZerosTable, GivesNormalForm) {
  DigitString s = GetParam().a;
  StripZeros(s);
  EXPECT_EQ(s, GetParam().want);
}

// Only zeros at the very front go. In " 05" the blank comes first, so the zero behind it stays
// too. When nothing is left, for "000" or an empty text, the result is a single "0".
INSTANTIATE_TEST_SUITE_P(Digits, StripZerosTable,
                         testing::ValuesIn(std::vector<Case>{
                             {"Worked", "000120", "", "120"},
                             {"AllZeros", "000", "", "0"},
                             {"Empty", "", "", "0"},
                             {"InnerZerosStay", "0070", "", "70"},
                             {"LeadingBlankStopsIt", " 05", "", " 05"},
                             {"Zero", "0", "", "0"},
                             {"Digit", "7", "", "7"},
                         }),
                         test::CaseName());

class AddDigitsTable : public testing::TestWithParam<Case> {};

// The expected text is compared whole, so leading zeros count: "012" and "12" are different
// answers here.
TEST_P(AddDigitsTable, GivesColumnSum) {
  DigitString sum = kStale;
  AddDigits(GetParam().a, GetParam().b, sum);
  EXPECT_EQ(sum, GetParam().want);
}

// The sum is as long as the longer operand, plus one character when the first column carries out.
// So "007" + "5" keeps three characters as "012", while "999" + "1" grows to "1000". A character
// that is not a digit adds 0 in its column and comes out as a digit: "1A" + "5" is 10 + 5 = "15".
// The runs of 3,000 nines send one carry through every column.
INSTANTIATE_TEST_SUITE_P(
    Digits, AddDigitsTable,
    testing::ValuesIn(std::vector<Case>{
        {"Worked", "95", "7", "102"},
        {"CarryOut", "999", "1", "1000"},
        {"CarryOutLongerSecond", "1", "999", "1000"},
        {"EqualLengths", "99", "99", "198"},
        {"LeadingZerosKept", "007", "5", "012"},
        {"ZerosKeepLength", "00", "0", "00"},
        {"CarryIntoLeadingZero", "095", "5", "100"},
        {"BothEmpty", "", "", ""},
        {"EmptySecond", "5", "", "5"},
        {"EmptyFirst", "", "123", "123"},
        {"LetterCountsZero", "1A", "5", "15"},
        {"BlankCountsZero", " 5", "5", "10"},
        {"LetterInPaddedColumn", "A99", "1", "100"},
        {"LoneLetterBecomesZero", "-", "", "0"},
        {"LongRunOfNinesCarriesOut", Repeat('9', 3000), "1", "1" + Repeat('0', 3000)},
        {"LongRunOfNinesEndsAtZero", "0" + Repeat('9', 3000), "1", "1" + Repeat('0', 3000)},
        {"LongRunOfNinesBothRows", Repeat('9', 3000), Repeat('9', 3000),
         "1" + Repeat('9', 2999) + "8"},
    }),
    test::CaseName());

class SubtractDigitsTable : public testing::TestWithParam<Case> {};

// Unlike a sum, a difference loses its leading zeros, and a text of "-1" takes the place of any
// negative result.
TEST_P(SubtractDigitsTable, GivesNormalDifferenceOrMarker) {
  DigitString difference = kStale;
  SubtractDigits(GetParam().a, GetParam().b, difference);
  EXPECT_EQ(difference, GetParam().want);
}

// A subtrahend with more characters gives the marker whatever its value: "5" less "03" is "-1",
// not 2. Extra zeros in the minuend do no harm: "007" less "5" is "2". In the long borrow row a 1
// and 3,000 zeros less 1 becomes 3,000 nines, so the result is one character shorter than the
// minuend.
INSTANTIATE_TEST_SUITE_P(Digits, SubtractDigitsTable,
                         testing::ValuesIn(std::vector<Case>{
                             {"Worked", "1000", "1", "999"},
                             {"OneBorrow", "25", "16", "9"},
                             {"BorrowToOne", "100", "99", "1"},
                             {"TwentyLessNineteen", "20", "19", "1"},
                             {"Equal", "123", "123", "0"},
                             {"ZeroLessZero", "0", "0", "0"},
                             {"EqualWithLeadingZero", "07", "07", "0"},
                             {"SmallerDigit", "5", "7", "-1"},
                             {"SmallerLastColumn", "95", "96", "-1"},
                             {"LongerSubtrahend", "12", "123", "-1"},
                             {"LongerSubtrahendOfLessValue", "5", "03", "-1"},
                             {"LongerZeroSubtrahend", "5", "00", "-1"},
                             {"EmptyMinuend", "", "5", "-1"},
                             {"MinuendLeadingZeros", "007", "5", "2"},
                             {"MinuendLeadingZeroSmaller", "05", "7", "-1"},
                             {"ZerosLessZero", "00", "0", "0"},
                             {"EmptySubtrahend", "5", "", "5"},
                             {"BothEmpty", "", "", "0"},
                             {"LetterCountsZero", "1A", "5", "5"},
                             {"LetterEqualsZeroColumn", "A5", "5", "0"},
                             {"LongBorrowRun", "1" + Repeat('0', 3000), "1", Repeat('9', 3000)},
                             {"LongEqualRunThenSmaller", Repeat('7', 3000) + "1",
                              Repeat('7', 3000) + "2", "-1"},
                         }),
                         test::CaseName());

class MultiplyDigitsTable : public testing::TestWithParam<Case> {};

TEST_P(MultiplyDigitsTable, GivesSumOfRows) {
  DigitString product = kStale;
  MultiplyDigits(GetParam().a, GetParam().b, product);
  EXPECT_EQ(product, GetParam().want);
}

// Leading zeros survive: "036" x "036" has 3 + 3 - 1 = 5 characters, "01296", and "0" x "256" is
// "000". "5" x "20" would have 2 characters, but its value 100 needs the third. An empty operand
// gives an empty product, not "0". The long square is 10^2000 - 2 x 10^1000 + 1, hence 999 nines,
// an 8, 999 zeros and a 1.
INSTANTIATE_TEST_SUITE_P(Digits, MultiplyDigitsTable,
                         testing::ValuesIn(std::vector<Case>{
                             {"Worked", "123", "45", "5535"},
                             {"WorkedSwapped", "45", "123", "5535"},
                             {"NinetyNines", "99", "99", "9801"},
                             {"RowEndsInCarry", "5", "20", "100"},
                             {"TenTimesTen", "10", "10", "100"},
                             {"ZeroTimesTwoDigits", "0", "16", "00"},
                             {"ZeroTimesThreeDigits", "0", "256", "000"},
                             {"OneTimesOne", "1", "1", "1"},
                             {"LeadingZerosStay", "036", "036", "01296"},
                             {"EmptyFirst", "", "5", ""},
                             {"EmptySecond", "5", "", ""},
                             {"BothEmpty", "", "", ""},
                             {"LetterCountsZero", "1A", "2", "20"},
                             {"LongRunOfNines", Repeat('9', 2000), "9",
                              "8" + Repeat('9', 1999) + "1"},
                             {"LongSquareOfNines", Repeat('9', 1000), Repeat('9', 1000),
                              Repeat('9', 999) + "8" + Repeat('0', 999) + "1"},
                         }),
                         test::CaseName());

class PowerDigitsTable : public testing::TestWithParam<Case> {};

TEST_P(PowerDigitsTable, GivesRepeatedProduct) {
  DigitString power = kStale;
  PowerDigits(GetParam().a, GetParam().b, power);
  EXPECT_EQ(power, GetParam().want);
}

// The power starts at "1" and every pass multiplies by the base, so "01" cubed goes through "01"
// and "001" to "0001". An empty exponent counts as one pass, not as zero. The last row's exponent,
// forty nines, is far too large for one pass per unit, so that row can finish only if the routine
// gets to the answer in some shorter way.
INSTANTIATE_TEST_SUITE_P(Digits, PowerDigitsTable,
                         testing::ValuesIn(std::vector<Case>{
                             {"Worked", "16", "2", "256"},
                             {"ExponentZero", "7", "0", "1"},
                             {"ZeroToZero", "0", "0", "1"},
                             {"EmptyToZero", "", "0", "1"},
                             {"ExponentOne", "16", "1", "16"},
                             {"TwoToTen", "2", "10", "1024"},
                             {"CubeOfBase36", "36", "3", "46656"},
                             {"TenToFive", "10", "5", "100000"},
                             {"ZeroToThree", "0", "3", "0"},
                             {"LeadingZerosPileUp", "01", "3", "0001"},
                             {"EmptyExponentMakesOnePass", "7", "", "7"},
                             {"OneToAHugePower", "1", Repeat('9', 40), "1"},
                         }),
                         test::CaseName());

class DivideDigitsTable : public testing::TestWithParam<Case> {};

// Both results start stale, so a routine that left one of them untouched for a zero quotient would
// fail here.
TEST_P(DivideDigitsTable, GivesQuotientAndRemainder) {
  DigitString quotient = kStale;
  DigitString remainder = kStale;
  DivideDigits(GetParam().a, GetParam().b, quotient, remainder);
  EXPECT_EQ(quotient, GetParam().want);
  EXPECT_EQ(remainder, GetParam().want_remainder);
}

// Quotient and remainder are both in normal form, even when the dividend is not: "0005" by "16"
// gives "0" and "5", and "1A5" by "7" is read as 105, giving "15" and "0". "1605" by "16" needs
// zeros inside the quotient: 100, with 5 left over. In the last row 300 nines over 150 threes is 3
// x (10^150 + 1), a 3 at either end of 149 zeros.
INSTANTIATE_TEST_SUITE_P(Digits, DivideDigitsTable,
                         testing::ValuesIn(std::vector<Case>{
                             {"Worked", "255", "16", "15", "15"},
                             {"WorkedZeroFirstDigit", "100", "7", "14", "2"},
                             {"LargestTwoDigits", "1295", "36", "35", "35"},
                             {"Million", "1000000", "36", "27777", "28"},
                             {"Exact", "99", "9", "11", "0"},
                             {"ExactHalf", "10", "2", "5", "0"},
                             {"ZeroFromFullChunk", "15", "16", "0", "15"},
                             {"ZeroFromFullChunkBase36", "35", "36", "0", "35"},
                             {"ExactSingleStep", "16", "16", "1", "0"},
                             {"ExactSingleStepBase36", "36", "36", "1", "0"},
                             {"FallbackToZero", "1600", "16", "100", "0"},
                             {"FallbackToZeroWithRest", "1605", "16", "100", "5"},
                             {"ShorterDividend", "5", "16", "0", "5"},
                             {"ZeroDividend", "0", "2", "0", "0"},
                             {"EmptyDividend", "", "16", "0", "0"},
                             {"DividendLeadingZero", "0255", "16", "15", "15"},
                             {"DividendAllLeadingZeros", "0005", "16", "0", "5"},
                             {"LetterCountsZero", "1A5", "7", "15", "0"},
                             {"LongRepunit", Repeat('9', 3000), "9", Repeat('1', 3000), "0"},
                             {"LongDivisor", Repeat('9', 300), Repeat('3', 150),
                              "3" + Repeat('0', 149) + "3", "0"},
                         }),
                         test::CaseName());

// A result may be the same variable as an operand; the other operand keeps its
// value.
TEST(DigitsAliasing, SumIntoAnOperand) {
  // The result is the first operand and grows from two columns to three, so its old digits must
  // still be readable while the longer text is made.
  DigitString acc = "15";
  const DigitString zeros = "000";
  AddDigits(acc, zeros, acc);
  EXPECT_EQ(acc, "015");
  EXPECT_EQ(zeros, "000");

  // Now the result is the second operand, and the carry makes it one character longer than it was.
  DigitString longer = "999";
  AddDigits("1", longer, longer);
  EXPECT_EQ(longer, "1000");

  // Both operands and the result are one variable; 46 + 46 must use the old value twice.
  DigitString both = "46";
  AddDigits(both, both, both);
  EXPECT_EQ(both, "92");
}

TEST(DigitsAliasing, DifferenceIntoAnOperand) {
  DigitString minuend = "1000";
  SubtractDigits(minuend, "1", minuend);
  EXPECT_EQ(minuend, "999");

  // The lengths do not settle this one, since "05" is the longer text. The columns must be
  // compared before the marker replaces the subtrahend.
  DigitString subtrahend = "7";
  SubtractDigits("05", subtrahend, subtrahend);
  EXPECT_EQ(subtrahend, "-1");
}

TEST(DigitsAliasing, ProductIntoAnOperand) {
  DigitString running = "16";
  MultiplyDigits("16", running, running);
  EXPECT_EQ(running, "256");

  DigitString first = "123";
  const DigitString second = "45";
  MultiplyDigits(first, second, first);
  EXPECT_EQ(first, "5535");
  EXPECT_EQ(second, "45");

  // All three arguments are the same text, and its leading zero must still count twice in the
  // length of the product.
  DigitString both = "036";
  MultiplyDigits(both, both, both);
  EXPECT_EQ(both, "01296");
}

TEST(DigitsAliasing, PowerIntoAnOperand) {
  // The base is needed again on every pass, so writing a running product over it early would spoil
  // the later passes.
  DigitString base = "2";
  PowerDigits(base, "10", base);
  EXPECT_EQ(base, "1024");

  // Here the exponent is overwritten; 36 cubed is 46656 only if the count of passes was taken
  // before the result was stored.
  DigitString exponent = "3";
  PowerDigits("36", exponent, exponent);
  EXPECT_EQ(exponent, "46656");
}

TEST(DigitsAliasing, QuotientIntoTheDividend) {
  DigitString number = "255";
  const DigitString divisor = "16";
  DigitString remainder;
  DivideDigits(number, divisor, number, remainder);
  EXPECT_EQ(number, "15");
  EXPECT_EQ(remainder, "15");
  EXPECT_EQ(divisor, "16");
}

using oracle::AllDigits;
using oracle::Big;

// Random operands up to a few thousand characters, most of them short, with
// long runs of 9s and 0s, leading zeros and now and then a character that is
// not a digit. The seed is fixed, so a failure repeats.
class DigitsAgainstGmp : public testing::Test {
 protected:
  static constexpr int kRounds = 150;

  // Half the calls cap the length at 40, the other half at the full size. The range starts at 0,
  // so empty operands come up as well.
  std::size_t Length(std::size_t most) {
    const std::size_t cap = Draw(0, 1) == 0 ? most : std::min<std::size_t>(most, 40);
    return Draw(0, cap);
  }

  // One style holds for the whole operand: even digits, mostly nines for long carries, or mostly
  // zeros for long borrows and gaps. The text can come out up to three characters longer than
  // length, because of the zeros put in front, so even a length of 0 may give "000".
  DigitString Operand(std::size_t length) {
    const std::size_t style = Draw(0, 2);
    DigitString s(length, '0');
    for (char& c : s) {
      const std::size_t digit = Draw(0, 9);
      if (style == 0) c = static_cast<char>('0' + digit);
      // Draws 0 to 7 become 9 and a 9 stays, so about nine in ten digits are 9 and the rest are 8,
      // which end a run of carries.
      if (style == 1) c = digit < 8 ? '9' : static_cast<char>('0' + digit);
      if (style == 2) c = digit < 7 ? '0' : static_cast<char>('0' + digit);
    }
    if (Draw(0, 3) == 0) s.insert(0, Draw(1, 3), '0');
    // The test for an empty text must come first: size() - 1 would wrap around and the index would
    // be far outside the string.
    if (!s.empty() && Draw(0, 7) == 0) s[Draw(0, s.size() - 1)] = " A-"[Draw(0, 2)];
    return s;
  }

  // Digits only, no leading zero, not zero.
  DigitString Normal(std::size_t length) {
    // At least one character is asked for, since the first one is read below.
    DigitString s = Operand(std::max<std::size_t>(length, 1));
    for (char& c : s) {
      if (c < '0' || c > '9') c = '5';
    }
    // Stray characters are digits by now, so '0' is the one case left to mend. Zeros further in
    // stay, which means that Normal(1) can return up to four characters.
    if (s[0] == '0') s[0] = static_cast<char>('1' + Draw(0, 8));
    return s;
  }

  // Both ends are included, and low must not be above high.
  std::size_t Draw(std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(rng_);
  }

 private:
  // GoogleTest builds a new fixture object for each test, so every test starts from this seed and
  // draws the same numbers whether it runs alone or with the others. The distribution's mapping is
  // left to the standard library, so another library may give other operands.
  std::mt19937_64 rng_{20261222};
};

TEST_F(DigitsAgainstGmp, SumHasValueAndLength) {
  for (int round = 0; round < kRounds; ++round) {
    const DigitString a = Operand(Length(3000));
    const DigitString b = Operand(Length(3000));
    DigitString sum;
    AddDigits(a, b, sum);

    Big want;
    mpz_add(want.get(), Big(a).get(), Big(b).get());
    const std::size_t columns = std::max(a.size(), b.size());
    // Operands may hold letters that Big has to read as 0 for the values to agree, so a letter
    // left in the result could slip through the value check. This check catches it.
    ASSERT_TRUE(AllDigits(sum)) << a << " + " << b;
    ASSERT_EQ(Big(sum).Text(), want.Text()) << a << " + " << b;
    // The value alone cannot tell "012" from "12", so the length is checked too. For "95" + "7"
    // there are 2 columns and 102 reaches 10^2, so 3 characters are due; for "095" + "5" there are
    // 3 columns and 100 does not reach 10^3.
    ASSERT_EQ(sum.size(), columns + (want.ReachesTenTo(columns) ? 1 : 0)) << a << " + " << b;
  }
}

TEST_F(DigitsAgainstGmp, DifferenceIsNormalOrMarker) {
  for (int round = 0; round < kRounds; ++round) {
    const DigitString a = Operand(Length(3000));
    // Often a near copy of a, so that the comparison runs deep.
    DigitString b = Draw(0, 1) == 0 ? Operand(Length(3000)) : a;
    // Changing one digit leaves the two texts equal up to that place. About one draw in ten puts
    // the same digit back, so equal operands are tested too.
    if (!b.empty() && b == a) b[Draw(0, b.size() - 1)] = static_cast<char>('0' + Draw(0, 9));
    DigitString difference;
    SubtractDigits(a, b, difference);

    const Big va(a);
    const Big vb(b);
    // GMP knows only values, so the rule that a longer subtrahend gives the marker has to be
    // tested by length beside it.
    if (b.size() > a.size() || mpz_cmp(vb.get(), va.get()) > 0) {
      ASSERT_EQ(difference, "-1") << a << " - " << b;
    } else {
      Big want;
      mpz_sub(want.get(), va.get(), vb.get());
      // A normal text is fixed by its value, so this one comparison covers digits and length
      // together.
      ASSERT_EQ(difference, want.Text()) << a << " - " << b;
    }
  }
}

// The rows and their sum come to la + lb - 1 characters, or la + lb when the
// value needs them all; an empty operand gives no characters.
TEST_F(DigitsAgainstGmp, ProductHasValueAndLength) {
  for (int round = 0; round < kRounds; ++round) {
    const DigitString a = Operand(Length(2000));
    const DigitString b = Operand(Length(2000));
    DigitString product;
    MultiplyDigits(a, b, product);

    Big want;
    mpz_mul(want.get(), Big(a).get(), Big(b).get());
    ASSERT_TRUE(AllDigits(product)) << a << " x " << b;
    ASSERT_EQ(Big(product).Text(), want.Text()) << a << " x " << b;
    // Kept apart because the length formula does not hold for an empty operand, and with two of
    // them the subtraction of 1 would wrap around.
    if (a.empty() || b.empty()) {
      ASSERT_EQ(product, "") << a << " x " << b;
    } else {
      const std::size_t least = a.size() + b.size() - 1;
      ASSERT_EQ(product.size(), least + (want.ReachesTenTo(least) ? 1 : 0)) << a << " x " << b;
    }
  }
}

// Each pass is a product with its own length rule, so leading zeros of the
// base pile up; a base in normal form gives a power in normal form.
TEST_F(DigitsAgainstGmp, PowerHasValueAndLength) {
  for (int round = 0; round < kRounds; ++round) {
    // Zero is drawn on purpose in one round of five, since Normal cannot return it. The base has
    // at most five characters here and two more zeros below, so 150 passes stay near a thousand
    // characters, well inside the text limit.
    DigitString base = Draw(0, 4) == 0 ? "0" : Normal(Draw(1, 2));
    if (Draw(0, 3) == 0) base.insert(0, Draw(1, 2), '0');
    const unsigned long exponent = Draw(0, 150);
    DigitString power;
    PowerDigits(base, std::to_string(exponent), power);

    Big want;
    mpz_pow_ui(want.get(), Big(base).get(), exponent);
    // The expected length is followed pass by pass, from the one character of "1". For base "016"
    // and exponent 2, the first pass gives 3 + 1 - 1 = 3 characters and the second 3 + 3 - 1 = 5,
    // so the power is "00256".
    std::size_t length = 1;
    Big running;
    mpz_set_ui(running.get(), 1);
    for (unsigned long pass = 0; pass < exponent; ++pass) {
      mpz_mul(running.get(), running.get(), Big(base).get());
      // running already holds this pass's product, while length is still that of the text before
      // it; the order of these steps matters.
      const std::size_t least = base.size() + length - 1;
      length = least + (running.ReachesTenTo(least) ? 1 : 0);
    }
    ASSERT_EQ(Big(power).Text(), want.Text()) << base << " ^ " << exponent;
    ASSERT_EQ(power.size(), length) << base << " ^ " << exponent;
  }
}

TEST_F(DigitsAgainstGmp, DivisionHasNormalQuotientAndRemainder) {
  for (int round = 0; round < kRounds; ++round) {
    const DigitString dividend = Operand(Length(3000));
    // Half the divisors are short, so the quotient is long; the others run up to about 1,500
    // digits and often exceed the dividend.
    const DigitString divisor = Draw(0, 1) == 0 ? Normal(Draw(1, 2)) : Normal(Length(1500));
    DigitString quotient;
    DigitString remainder;
    DivideDigits(dividend, divisor, quotient, remainder);

    Big want_quotient;
    Big want_remainder;
    // Normal never gives zero, which GMP would refuse as a divisor. Neither operand is negative,
    // so rounding down is the same as cutting off.
    mpz_fdiv_qr(want_quotient.get(), want_remainder.get(), Big(dividend).get(), Big(divisor).get());
    ASSERT_EQ(quotient, want_quotient.Text()) << dividend << " / " << divisor;
    ASSERT_EQ(remainder, want_remainder.Text()) << dividend << " / " << divisor;
  }
}

// Gives a readable text when nothing was thrown, so a missing stop fails the comparison by name.
// The view is returned after the exception object is gone, so the message must point to text that
// outlives it. Other exceptions pass through and fail the test.
std::string_view StopMessage(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const Stop& stop) {
    return stop.message;
  }
  return "no stop";
}

// The first step that would build a text past the limit stops, and the result
// variable is left as it was.
TEST(DigitsTextLimit, SumStopsWhenItsCarryPassesTheLimit) {
  // One nine fewer than the limit: the carry makes the sum exactly as long as the limit, which is
  // still allowed.
  DigitString sum;
  AddDigits(Repeat('9', kMaxText - 1), "1", sum);
  EXPECT_EQ(sum.size(), kMaxText);

  // Set back to a known text, so that the check after the stop can tell that nothing was written.
  sum = kStale;
  EXPECT_EQ(StopMessage([&] { AddDigits(Repeat('9', kMaxText), "1", sum); }), kIllegalFunctionCall);
  EXPECT_EQ(sum, kStale);
}

TEST(DigitsTextLimit, ProductStopsWhenItsRowsPassTheLimit) {
  DigitString product;
  // 4 x 2 makes no carry, so the product is as long as the operand and just fits.
  MultiplyDigits(Repeat('4', kMaxText), "2", product);
  EXPECT_EQ(product, Repeat('8', kMaxText));

  // The same lengths as above, but 5 x 2 carries out of the first column and needs one character
  // more. The zero operands below come to 16384 + 16385 - 1 = 32,768 characters, one past the
  // limit.
  EXPECT_EQ(StopMessage([&] { MultiplyDigits(Repeat('5', kMaxText), "2", product); }),
            kIllegalFunctionCall);
  // A zero product is a row of zeros, and that row is too long all the same.
  EXPECT_EQ(StopMessage([&] { MultiplyDigits(Repeat('0', 16384), Repeat('0', 16385), product); }),
            kIllegalFunctionCall);
}

TEST(DigitsTextLimit, PowerStopsAtTheFirstProductPastTheLimit) {
  // The base is 10^999, so its nth power has 999n + 1 characters: 31,969 for 32, which fits, and
  // 32,968 for 33, which does not.
  const DigitString base = "1" + Repeat('0', 999);
  DigitString power;
  PowerDigits(base, "32", power);
  EXPECT_EQ(power, "1" + Repeat('0', 999 * 32));

  EXPECT_EQ(StopMessage([&] { PowerDigits(base, "33", power); }), kIllegalFunctionCall);
  // The stop comes at the 33rd product however large the exponent is, so a huge one must not be
  // turned away or worked through first.
  EXPECT_EQ(StopMessage([&] { PowerDigits(base, Repeat('9', 40), power); }), kIllegalFunctionCall);
}

TEST(DigitsTextLimit, DivisionStopsOnItsFirstTrialProduct) {
  DigitString quotient;
  DigitString remainder;
  // Nine times this divisor needs one character more than the limit.
  const DigitString divisor = "2" + Repeat('0', kMaxText - 1);
  // The quotient would be just 1, yet the division stops: what counts is the size of the trial
  // product, not of the answer.
  EXPECT_EQ(StopMessage([&] { DivideDigits(divisor, divisor, quotient, remainder); }),
            kIllegalFunctionCall);

  // With no step to run there is no trial product.
  DivideDigits("5", divisor, quotient, remainder);
  EXPECT_EQ(quotient, "0");
  EXPECT_EQ(remainder, "5");

  // As long as the divisor above, but nine times it is a 9 and zeros with no extra character, so
  // the same division now goes through.
  const DigitString fits = "1" + Repeat('0', kMaxText - 1);
  DivideDigits(fits, fits, quotient, remainder);
  EXPECT_EQ(quotient, "1");
  EXPECT_EQ(remainder, "0");
}

}  // namespace
}  // namespace tessarin
