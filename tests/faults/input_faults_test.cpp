// Bad input at every question of the dialogue and of the restricted functions:
// standard input closed, empty or ending inside a line; a 10 MB line; a line
// of NUL bytes; random bytes; an input that cannot be read. The program must give the right stop or
// refusal and never crash or hang.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "base/stop.h"
#include "case_names.h"
#include "faults.h"
#include "item_rules.h"
#include "test_helpers.h"
#include "transcript.h"

namespace tessarin::test {
namespace {

const std::string kResult = "\nFF in base 16 converted to base 10 is 255.\n";

// A question as reached through answers given before it.
struct Question {
  std::string name;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  std::string before;       // the answers that lead to the question
  std::string beforeText;   // what they print, after the title screen
  std::string prompt;       // the question's prompt
  std::string after;        // a valid answer to it and to the questions after it
  std::string afterAnswer;  // what follows the line end of that answer, to the end
};

using test::PrintTo;

const std::string kNumber = "Number to convert : ";
const std::string kBase = "In base (2 - 36)  : ";
const std::string kToBase = "To base (2 - 36)  : ";
const std::string kEncode = "String to encode : ";
const std::string kDecode = "String to decode : ";

const std::vector<Question> kQuestions = {
    {"Number", {}, {}, "", "", kNumber, "ff\n16\n10\n", kBase + "\n" + kToBase + "\n" + kResult},
    {"NumberAskedAgain",
     {},
     {},
     "12-3\n",
     kNumber + "\n",
     kNumber,
     "ff\n16\n10\n",
     kBase + "\n" + kToBase + "\n" + kResult},
    {"Base", {}, {}, "ff\n", kNumber + "\n", kBase, "16\n10\n", kToBase + "\n" + kResult},
    {"TargetBase", {}, {}, "ff\n16\n", kNumber + "\n" + kBase + "\n", kToBase, "10\n", kResult},
    {"TargetBaseAskedAgain",
     {},
     {},
     "ff\n16\n16\n",
     kNumber + "\n" + kBase + "\n" + kToBase + "\n",
     kToBase,
     "10\n",
     kResult},
    {"Encode", {"/ENCODE"}, {kRightCode}, "", "", kEncode, "hi\n", "HI encoded is 630.\n"},
    {"EncodeLowerCaseOption",
     {"/encode"},
     {kRightCode},
     "",
     "",
     kEncode,
     "z\n",
     "Z encoded is 35.\n"},
    {"Decode", {"/DECODE"}, {kRightCode}, "", "", kDecode, "630\n", "630 decoded is HI.\n"},
    {"DecodeAskedAgain",
     {"/DECODE"},
     {kRightCode},
     "1A\n",
     kDecode + "\n",
     kDecode,
     "35\n",
     "35 decoded is Z.\n"},
};

ProcessResult RunAt(const Question& q, std::string input) {
  return RunTessarin(q.arguments, q.environment, std::move(input));
}

// Everything printed up to the question's prompt.
std::string UpToPrompt(const Question& q) {
  return TitleScreen() + q.beforeText + q.prompt;
}

// The run stopped at the question with `message`, having printed nothing else
// (but the question once more, when `askedAgain`).
void ExpectStopAtQuestion(const ProcessResult& run, const Question& q, std::string_view message,
                          bool askedAgain = false) {
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors, "");
  const std::string asked = UpToPrompt(q) + (askedAgain ? "\n" + q.prompt : "");
  EXPECT_TRUE(run.output.starts_with(asked + "\n" + std::string(message) + " in module "))
      << run.output.substr(0, 2000);
  EXPECT_TRUE(EndsWithStop(run.output, message)) << run.output.substr(0, 2000);
}

// The end of input, reached at each question at once or after a last line
// without a line end, which is an answer like any other: these are refused by
// every question, which is then asked again.
struct Ending {
  std::string name;
  std::string bytes;  // after the answers before the question
  bool askedAgain;
};

class EndOfInputTest : public testing::TestWithParam<std::tuple<Question, Ending>> {};

TEST_P(EndOfInputTest, StopsWithInputPastEndOfFile) {
  const auto& [question, ending] = GetParam();
  ExpectStopAtQuestion(RunAt(question, question.before + ending.bytes), question,
                       kInputPastEndOfFile, ending.askedAgain);
}

INSTANTIATE_TEST_SUITE_P(AtEachQuestion, EndOfInputTest,
                         testing::Combine(testing::ValuesIn(kQuestions),
                                          testing::ValuesIn(std::vector<Ending>{
                                              {"Empty", "", false},
                                              {"AfterALastLine", "-", true},
                                              {"AfterACarriageReturn", "1\r", true},
                                              {"AfterANul", std::string(1, '\0'), true},
                                          })),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + std::get<1>(info.param).name;
                         });

class ClosedInputTest : public testing::TestWithParam<Question> {};

TEST_P(ClosedInputTest, StopsWithInputPastEndOfFile) {
  const Question& q = GetParam();
  ExpectStopAtQuestion(RunWithInputClosed(TESSARIN_BINARY, q.arguments, q.environment), q,
                       kInputPastEndOfFile);
}

std::vector<Question> FirstQuestions() {
  std::vector<Question> first;
  for (const Question& q : kQuestions) {
    if (q.before.empty()) first.push_back(q);
  }
  return first;
}

INSTANTIATE_TEST_SUITE_P(AtTheFirstQuestion, ClosedInputTest, testing::ValuesIn(FirstQuestions()),
                         test::CaseName());

// An input that cannot be read is no end of input: the run says so on
// standard error, having printed nothing after the prompt.
class UnreadableInputTest : public testing::TestWithParam<Question> {};

TEST_P(UnreadableInputTest, SaysItCannotReadTheInput) {
  const Question& q = GetParam();
  std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" < /", TESSARIN_BINARY};
  shell.insert(shell.end(), q.arguments.begin(), q.arguments.end());
  const ProcessResult run = RunProcess("sh", {.arguments = shell,
                                              .environment = q.environment,
                                              .input = {},
                                              .bound = std::chrono::seconds(10)});
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors, "tessarin: cannot read the input: Is a directory\n");
  EXPECT_EQ(run.output, UpToPrompt(q));
}

INSTANTIATE_TEST_SUITE_P(AtTheFirstQuestion, UnreadableInputTest,
                         testing::ValuesIn(FirstQuestions()), test::CaseName());

// What reads nothing does not care that there is nothing to read.
TEST(ClosedInput, ShowCodeReadsNothingAndEndsWithZero) {
  const ProcessResult run = RunWithInputClosed(TESSARIN_BINARY, {"/SHOWCODE"}, {kRightCode});
  EXPECT_EQ(run.output, TitleScreen() + "The Code is TARVIK = 519067134.\n");
  EXPECT_EQ(run.exit_status, 0);
}

class LongLineTest : public testing::TestWithParam<Question> {};

// Reading stops at the limit, so the rest of the line is never waited for.
TEST_P(LongLineTest, TenMegabytesStopWithIllegalFunctionCall) {
  const Question& q = GetParam();
  for (const std::string& end : {std::string("\n") + q.after, std::string()}) {
    SCOPED_TRACE(end.empty() ? "no line end" : "line end");
    ExpectStopAtQuestion(RunAt(q, q.before + std::string(10 << 20, '7') + end), q,
                         kIllegalFunctionCall);
  }
}

INSTANTIATE_TEST_SUITE_P(AtEachQuestion, LongLineTest, testing::ValuesIn(kQuestions),
                         test::CaseName());

// What the run prints after a refused line at the question, then valid answers.
std::string AfterRefusal(const Question& q, const std::string& line) {
  std::string typed = line;
  if (!typed.empty() && typed.back() == '\r') typed.pop_back();
  const std::string refusal =
      ExpectedItem(typed) ? q.prompt + "\n" : std::string("\nRedo from start\n\n");
  return UpToPrompt(q) + "\n" + refusal + q.afterAnswer;
}

class RefusedLineTest : public testing::TestWithParam<Question> {};

TEST_P(RefusedLineTest, LineOfNulBytesIsAskedAgain) {
  const Question& q = GetParam();
  const std::string nuls(1000, '\0');
  const ProcessResult run = RunAt(q, q.before + nuls + "\n" + q.after);
  EXPECT_EQ(run.output, AfterRefusal(q, nuls));
  EXPECT_EQ(run.exit_status, 0);
}

// Random bytes without a line feed, with a NUL somewhere, so that no item of
// the line can be valid: the line is refused as the item rules say, and the
// valid answers after it finish the run.
TEST_P(RefusedLineTest, RandomLineIsRefused) {
  const Question& q = GetParam();
  std::mt19937 random(20261222);
  for (int round = 0; round < 12; ++round) {
    std::string line(1 + random() % 400, '\0');
    for (char& c : line) {
      c = static_cast<char>(random() % 255);
      if (c == '\n') c = ',';
    }
    line[random() % line.size()] = '\0';
    SCOPED_TRACE("round " + std::to_string(round));
    const ProcessResult run = RunAt(q, q.before + line + "\n" + q.after);
    EXPECT_EQ(run.output, AfterRefusal(q, line));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
  }
}

// Random streams of many lines: whatever they answer, the run ends with a
// result line or one of the two stops of the reader.
TEST_P(RefusedLineTest, RandomStreamEndsInAResultOrAStop) {
  const Question& q = GetParam();
  std::mt19937 random(7 + static_cast<unsigned>(q.name.size()));
  for (int round = 0; round < 6; ++round) {
    std::string stream(4096, '\0');
    for (char& c : stream) c = random() % 16 == 0 ? '\n' : static_cast<char>(random() % 256);
    if (round % 2 == 1) stream += q.after;  // now and then valid answers after the noise
    SCOPED_TRACE("round " + std::to_string(round));
    const ProcessResult run = RunAt(q, q.before + stream);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(run.output.starts_with(UpToPrompt(q)));
    if (run.exit_status == 1) {
      EXPECT_TRUE(EndsWithStop(run.output, kInputPastEndOfFile) ||
                  EndsWithStop(run.output, kIllegalFunctionCall))
          << run.output;
    } else {
      EXPECT_EQ(run.exit_status, 0);
      EXPECT_TRUE(run.output.ends_with(".\n")) << run.output;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AtEachQuestion, RefusedLineTest, testing::ValuesIn(kQuestions),
                         test::CaseName());

}  // namespace
}  // namespace tessarin::test
