// The dialogue with redirected input and output: whole transcripts.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "case_names.h"
#include "test_helpers.h"
#include "transcript.h"

namespace tessarin::test {
namespace {

struct DialogueCase {
  std::string name;
  std::string input;
  std::string dialogue;  // everything after the title screen
};

using test::PrintTo;

// The prompts in the order asked, then the empty line before the result.
std::string Asked(std::initializer_list<std::string_view> prompts) {
  std::string text;
  for (std::string_view prompt : prompts) text += prompt;
  return text + "\n";
}

const std::string kAll = Asked({kAskNumber, kAskBase, kAskToBase});

class DialogueTest : public testing::TestWithParam<DialogueCase> {};

TEST_P(DialogueTest, PrintsTranscript) {
  const DialogueCase& c = GetParam();
  const ProcessResult run = RunTessarin({}, {}, c.input);
  EXPECT_EQ(run.output, TitleScreen() + c.dialogue);
  EXPECT_EQ(run.exit_status, 0);
}

const std::string kHundredOnes(100, '1');

INSTANTIATE_TEST_SUITE_P(
    Redirected, DialogueTest,
    testing::ValuesIn(std::vector<DialogueCase>{
        {"WorkedExample", "ff\n16\n10\n", kAll + "FF in base 16 converted to base 10 is 255.\n"},
        {"HexToOctal", "FF\n16\n8\n", kAll + "FF in base 16 converted to base 8 is 377.\n"},
        {"CarriageReturnsDropped", "ff\r\n16\r\n10\r\n",
         kAll + "FF in base 16 converted to base 10 is 255.\n"},
        {"LastLineWithoutLineEnd", "ff\n16\n10",
         kAll + "FF in base 16 converted to base 10 is 255.\n"},
        {"InvalidNumbersAskedAgain", "12-3\n\n1A\n11\n10\n",
         Asked({kAskNumber, kAskNumber, kAskNumber, kAskBase, kAskToBase}) +
             "1A in base 11 converted to base 10 is 21.\n"},
        {"InvalidBasesAskedAgain", "1A\n10\n+8\n37\n011\n2\n",
         Asked({kAskNumber, kAskBase, kAskBase, kAskBase, kAskBase, kAskToBase}) +
             "1A in base 011 converted to base 2 is 10101.\n"},
        {"SameTargetAskedAgain", "7\n016\n16\n010\n",
         Asked({kAskNumber, kAskBase, kAskToBase, kAskToBase}) +
             "7 in base 016 converted to base 010 is 7.\n"},
        {"RedoFromStart", "1,2\n12\n10\n2\n",
         std::string(kAskNumber) + "\nRedo from start\n\n" + Asked({kAskBase, kAskToBase}) +
             "12 in base 10 converted to base 2 is 1100.\n"},
        {"QuotedAnswerKeepsBlanks", "\" 1 0 \"\n2\n10\n",
         kAll + " 1 0  in base 2 converted to base 10 is 2.\n"},
        {"QuotedCommaIsPartOfAnswer", "\"1,0\"\n\"12\"\n10\n2\n",
         std::string(kAskNumber) + kAll + "12 in base 10 converted to base 2 is 1100.\n"},
        {"UnquotedBlanksTrimmed", "  12  \n10\n2\n",
         kAll + "12 in base 10 converted to base 2 is 1100.\n"},
        {"BlanksSeparateDigitGroups", "1111 0000\n2\n16\n",
         kAll + "1111 0000 in base 2 converted to base 16 is F0.\n"},
        {"LeadingZerosInDecimalAnswer", "00F\n16\n10\n",
         kAll + "00F in base 16 converted to base 10 is 015.\n"},
        {"ZeroInAnyBase", "0\n36\n2\n", kAll + "0 in base 36 converted to base 2 is 0.\n"},
        {"LongNumberStartsNextItemOnNewLine", kHundredOnes + "\n2\n10\n",
         kAll + kHundredOnes +
             "\n in base 2 converted to base 10 is 1267650600228229401496703205375.\n"},
    }),
    test::CaseName());

class EndOfInputTest : public testing::TestWithParam<std::string> {};

TEST_P(EndOfInputTest, StopsWithStatusOne) {
  const ProcessResult run = RunTessarin({}, {}, GetParam());
  EXPECT_TRUE(EndsWithStop(run.output, "Input past end of file")) << run.output;
  EXPECT_EQ(run.exit_status, 1);
}

INSTANTIATE_TEST_SUITE_P(AtEachQuestion, EndOfInputTest,
                         // The last two: a last line without a line end, refused
                         // (its CR stays; the same base), then no more input.
                         testing::Values("", "ff\n", "ff\n16\n", "ff\n16", "f", "ff\n16\n10\r",
                                         "ff\n16\n16"),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The recipe that the README gives for taking the result, of any length, from
// a redirected run, though the line-fit rule breaks the result line.
const std::string kResultRecipe = R"(awk '/^$/ { r = ""; next } { r = r $0 } )"
                                  R"(END { sub(/.* is /, "", r); sub(/[.]$/, "", r); print r }')";

struct RecipeCase {
  std::string name;
  std::string input;
  std::string result;
};

class ResultRecipeTest : public testing::TestWithParam<RecipeCase> {};

TEST_P(ResultRecipeTest, TakesTheWholeResult) {
  const RecipeCase& c = GetParam();
  const ProcessResult run =
      RunProcess("sh", {.arguments = {"-c", "\"$0\" | " + kResultRecipe, TESSARIN_BINARY},
                        .environment = {},
                        .input = c.input,
                        .bound = std::chrono::seconds(10)});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output, c.result + "\n");
}

// Binary results of powers of two and their neighbours, from base 16: on the
// result line's own row, filling it to the last column (the full stop fits),
// past 256 characters, and at the text limit.
INSTANTIATE_TEST_SUITE_P(
    Redirected, ResultRecipeTest,
    testing::ValuesIn(std::vector<RecipeCase>{
        {"OneCharacter", "5\n10\n16\n", "5"},
        {"SeventyNine", "7" + std::string(19, 'F') + "\n16\n2\n", std::string(79, '1')},
        {"ThreeHundred", "8" + std::string(74, '0') + "\n16\n2\n", "1" + std::string(299, '0')},
        {"LongestText", "4" + std::string(8191, '0') + "\n16\n2\n", "1" + std::string(32766, '0')},
    }),
    test::CaseName());

TEST(ResultRecipe, IsTheOneTheReadmeGives) {
  EXPECT_NE(ReadText(TESSARIN_SOURCE_DIR "/README.md").find(kResultRecipe), std::string::npos);
}

}  // namespace
}  // namespace tessarin::test
