// What a run may touch and keep: every path of the restricted functions under
// strace starts no process and creates, writes or removes no file; a whole
// redirected dialogue under Valgrind's memcheck makes no memory error and
// leaks nothing; and memory that runs out is an error stop.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "case_names.h"
#include "run_program.h"
#include "test_helpers.h"
#include "transcript.h"

namespace tessarin::test {
namespace {

// A private folder, removed at the end, to run in and to keep the trace in.
class Folder {
 public:
  Folder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tessarin-faults-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Folder() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Why a tool cannot run here, or nothing when it can. Where every tool is
// required (TESSARIN_REQUIRE_TOOLS=1, as in CI) the reason is a failure too,
// so the test that then skips fails.
std::string Unavailable(const std::string& tool, std::vector<std::string> trial) {
  ProcessOptions options;
  options.arguments = std::move(trial);
  const ProcessResult run = RunProcess(tool, options);
  std::string why;
  if (run.exit_status == 127) {
    why = tool + " is not installed";
  } else if (run.exit_status != 0) {
    why = tool + " cannot run here: " + run.errors.substr(0, 300);
  }
  if (!why.empty() && ToolsRequired()) ADD_FAILURE() << why;
  return why;
}

struct Path {
  std::string name;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  std::string input;
  int status;
};

using test::PrintTo;

// The system calls of a trace that start a process or change a file: any
// execve but the first, a fork or clone, an open for writing or creating, and
// every call that makes, removes, renames or changes a file.
std::vector<std::string> Intrusions(const std::string& trace) {
  static const std::regex kStarts(R"(\b(fork|vfork|clone|clone3|execveat)\()");
  static const std::regex kChanges(
      R"(\b(creat|unlink|unlinkat|rename|renameat|renameat2|mkdir|mkdirat|rmdir|link|linkat|)"
      R"(symlink|symlinkat|truncate|mknod|mknodat|chmod|fchmodat|chown|lchown|fchownat|)"
      R"(utime|utimes|utimensat|futimesat|setxattr|lsetxattr|removexattr|lremovexattr)\()");
  static const std::regex kOpen(R"(\b(open|openat|openat2)\()");
  static const std::regex kWriting(R"(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|O_TMPFILE)");
  std::vector<std::string> found;
  std::istringstream lines(trace);
  std::string line;
  int execs = 0;
  while (std::getline(lines, line)) {
    const bool exec = line.find("execve(") != std::string::npos;
    if ((exec && ++execs > 1) || std::regex_search(line, kStarts) ||
        std::regex_search(line, kChanges) ||
        (std::regex_search(line, kOpen) && std::regex_search(line, kWriting))) {
      found.push_back(line);
    }
  }
  return found;
}

class TracedPathTest : public testing::TestWithParam<Path> {};

TEST_P(TracedPathTest, StartsNoProcessAndChangesNoFile) {
  if (std::string why = Unavailable("strace", {"-f", "-o", "/dev/null", "true"}); !why.empty()) {
    GTEST_SKIP() << why;
  }
  const Path& p = GetParam();
  Folder folder;
  ASSERT_FALSE(folder.path().empty());
  const std::string trace =
      folder.path() + "/../" + std::filesystem::path(folder.path()).filename().string() + ".trace";
  std::vector<std::string> arguments = {
      "-c",  "cd \"$1\" && shift && exec strace -f -qq -e trace=process,file -o \"$@\"",
      "sh",  folder.path(),
      trace, TESSARIN_BINARY};
  arguments.insert(arguments.end(), p.arguments.begin(), p.arguments.end());
  const ProcessResult run =
      RunProcess("sh", {.arguments = arguments, .environment = p.environment, .input = p.input});
  const std::string traced = ReadText(trace);
  std::filesystem::remove(trace);
  EXPECT_EQ(run.exit_status, p.status) << run.output << run.errors;
  ASSERT_NE(traced.find("execve("), std::string::npos) << traced;
  EXPECT_EQ(Intrusions(traced), std::vector<std::string>{}) << traced;
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

INSTANTIATE_TEST_SUITE_P(
    RestrictedFunctions, TracedPathTest,
    testing::ValuesIn(std::vector<Path>{
        {"Encode", {"/ENCODE"}, {kRightCode}, "-\nhi\n", 0},
        {"Decode", {"/DECODE"}, {kRightCode}, "1A\n630\n", 0},
        {"ShowCode", {"/SHOWCODE"}, {kRightCode}, "", 0},
        {"LowerCaseOption", {"/showcode"}, {kRightCode}, "", 0},
        {"SlashAlone", {"/"}, {kRightCode}, "", 0},
        {"OptionWithTrailingBlank", {"/ENCODE "}, {kRightCode}, "", 0},
        {"CodeFromTheSetting", {"/SHOWCODE"}, {"TARVIK=42", "TESSARIN_ACCESS_CODE=42"}, "", 0},
        {"CodeWithBlanksAround", {"/SHOWCODE"}, {"TARVIK=  519067134  "}, "", 0},
        {"WrongCode", {"/ENCODE"}, {"TARVIK=519067135"}, "", 1},
        {"NoCode", {"/DECODE"}, {}, "", 1},
        {"BlankCodeGivesTheDialogue", {"/ENCODE"}, {"TARVIK=  "}, "ff\n16\n10\n", 0},
        {"EndOfInputInAFunction", {"/ENCODE"}, {kRightCode}, "", 1},
        {"NoOption", {}, {kRightCode}, "ff\n16\n10\n", 0},
    }),
    test::CaseName());

class MemcheckTest : public testing::TestWithParam<Path> {};

// The program's own heap use, through a build linked to the shared C library
// (memcheck cannot follow the allocator of a static one).
TEST_P(MemcheckTest, NoErrorAndNoLeak) {
  if (std::string why = Unavailable("valgrind", {"-q", "true"}); !why.empty()) {
    GTEST_SKIP() << why;
  }
  const Path& p = GetParam();
  std::vector<std::string> arguments = {"--tool=memcheck",
                                        "--error-exitcode=99",
                                        "--leak-check=full",
                                        "--show-leak-kinds=definite,indirect,possible",
                                        "--errors-for-leak-kinds=definite,indirect,possible",
                                        "--track-origins=yes",
                                        "-q",
                                        TESSARIN_DYNAMIC};
  arguments.insert(arguments.end(), p.arguments.begin(), p.arguments.end());
  const ProcessResult run = RunProcess("valgrind", {.arguments = arguments,
                                                    .environment = p.environment,
                                                    .input = p.input,
                                                    .bound = std::chrono::seconds(120)});
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, p.status) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(run.output.starts_with(TitleScreen()));
}

INSTANTIATE_TEST_SUITE_P(
    Redirected, MemcheckTest,
    testing::ValuesIn(std::vector<Path>{
        {"WholeDialogue", {}, {}, "12-3\n1,2\n\"zz zz 00\"\n37\n36\n36\n 016 \n", 0},
        {"RestrictedFunction", {"/ENCODE"}, {kRightCode}, "\nhello world\n", 0},
        {"ErrorStop", {}, {}, "ff\n" + std::string(40000, '1') + "\n", 1},
    }),
    test::CaseName());

struct OutOfMemory {
  std::string name;
  std::string limit;  // the smallest allocation that fails, in bytes
  std::string input;
  std::string shown;  // in the output
  std::string errors;
};

void PrintTo(const OutOfMemory& c, std::ostream* out) {
  *out << c.name;
}

class OutOfMemoryTest : public testing::TestWithParam<OutOfMemory> {};

// The stop is shown without the heap that ran out, and ends the run at once.
TEST_P(OutOfMemoryTest, EndsWithAStop) {
  const OutOfMemory& c = GetParam();
  const ProcessResult run =
      RunProcess(TESSARIN_DYNAMIC, {.arguments = {},
                                    .environment = {std::string("LD_PRELOAD=") + FAILING_MALLOC,
                                                    "TESSARIN_TEST_MALLOC_LIMIT=" + c.limit},
                                    .input = c.input});
  EXPECT_EQ(run.exit_status, 1) << run.output << run.errors;
  EXPECT_NE(run.output.find(c.shown), std::string::npos) << run.output;
  EXPECT_EQ(run.errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Redirected, OutOfMemoryTest,
    testing::ValuesIn(std::vector<OutOfMemory>{
        {"ReadingALongNumber", "16384", std::string(20000, '1') + "\n2\n10\n",
         "Number to convert : \nOut of string space in module TARVIK   at address ", ""},
        {"AtStart", "4096", "1\n2\n10\n", "", "tessarin: Out of string space\n"},
    }),
    test::CaseName());

}  // namespace
}  // namespace tessarin::test
