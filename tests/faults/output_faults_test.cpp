// Output that cannot be written: standard output closed, a full device, a pipe
// whose reader has gone, a file past the file-size limit. On every path the run ends at once with
// status 1 and one line on standard error that says why, whatever it was about to say.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "case_names.h"
#include "faults.h"
#include "test_helpers.h"

namespace tessarin::test {
namespace {

struct Path {
  std::string name;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  std::string input;
};

using test::PrintTo;

class OutputFaultTest : public testing::TestWithParam<std::tuple<Path, OutputFault>> {};

TEST_P(OutputFaultTest, EndsWithStatusOne) {
  const auto& [path, fault] = GetParam();
  const ProcessResult run =
      RunWithOutputFault(fault, TESSARIN_BINARY, path.arguments, path.environment, path.input);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors, WriteFailure(fault));
}

INSTANTIATE_TEST_SUITE_P(
    OnEveryPath, OutputFaultTest,
    testing::Combine(testing::ValuesIn(std::vector<Path>{
                         {"Dialogue", {}, {}, "ff\n16\n10\n"},
                         {"RefusedLine", {}, {}, "1,2\nff\n16\n10\n"},
                         {"LongResult", {}, {}, std::string(255, 'Z') + "\n36\n2\n"},
                         {"StopAtEndOfInput", {}, {}, ""},
                         {"StopOnLongLine", {}, {}, std::string(40000, '1') + "\n"},
                         {"ShowCode", {"/SHOWCODE"}, {kRightCode}, ""},
                         {"Encode", {"/ENCODE"}, {kRightCode}, "Z\n"},
                         {"UnknownOption", {"/"}, {kRightCode}, ""},
                         {"ForgottenCode", {"/ENCODE"}, {}, ""},
                     }),
                     testing::Values(OutputFault::kClosed, OutputFault::kFullDevice,
                                     OutputFault::kReaderGone, OutputFault::kFileSizeLimit)),
    [](const auto& info) {
      return std::get<0>(info.param).name + NameOf(std::get<1>(info.param));
    });

// With both closed, no descriptor the program opens may stand in for them: its
// output must not become its own input.
TEST(ClosedStreams, InputAndOutputBothClosedEndWithOne) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"/ENCODE"}}) {
    std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" <&- >&-", TESSARIN_BINARY};
    shell.insert(shell.end(), arguments.begin(), arguments.end());
    const ProcessResult run = RunProcess("sh", {.arguments = shell,
                                                .environment = {kRightCode},
                                                .input = {},
                                                .bound = std::chrono::seconds(10)});
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, WriteFailure(OutputFault::kClosed));
  }
}

// When standard error cannot be written either, the run just ends with status 1.
TEST(ClosedStreams, OutputAndErrorBothFailingEndWithOne) {
  for (const char* redirect : {"exec \"$0\" >&- 2>&-", "exec \"$0\" > /dev/full 2> /dev/full"}) {
    const ProcessResult run = RunProcess("sh", {.arguments = {"-c", redirect, TESSARIN_BINARY},
                                                .environment = {},
                                                .input = "ff\n16\n10\n",
                                                .bound = std::chrono::seconds(10)});
    EXPECT_FALSE(run.timed_out) << redirect;
    EXPECT_EQ(run.exit_status, 1) << redirect;
    EXPECT_EQ(run.errors, "") << redirect;
  }
}

// A null device is an open stream like any other, whatever poll() says of it:
// written to, the run ends as usual; read from, it is an empty input.
TEST(NullDevice, IsNoClosedStream) {
  const struct {
    const char* redirect;
    std::string input;
    int status;
  } cases[] = {
      {"exec \"$0\" > /dev/null", "ff\n16\n10\n", 0},
      {"exec \"$0\" < /dev/null > /dev/null", "", 1},
  };
  for (const auto& c : cases) {
    const ProcessResult run = RunProcess("sh", {.arguments = {"-c", c.redirect, TESSARIN_BINARY},
                                                .environment = {},
                                                .input = c.input,
                                                .bound = std::chrono::seconds(10)});
    EXPECT_FALSE(run.timed_out) << c.redirect;
    EXPECT_EQ(run.exit_status, c.status) << c.redirect;
    EXPECT_EQ(run.errors, "") << c.redirect;
  }
}

}  // namespace
}  // namespace tessarin::test
