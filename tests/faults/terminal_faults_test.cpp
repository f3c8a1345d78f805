// The program in odd terminals (1, 10 and 300 columns, a resize while typing,
// TERM unset or unknown) and under signals while typing and while converting:
// the line-fit rule and the editor stay right, and the terminal is always left
// as found: the same modes (stty -g) and the colours reset.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "case_names.h"
#include "run_program.h"
#include "test_helpers.h"
#include "tmux_session.h"

namespace tessarin::test {
namespace {

constexpr std::string_view kMarker = "@";  // what the shell prints after the run

// A tmux terminal that runs the program in a shell recording the terminal's
// modes before and after it, the program's process id, and a marker line once
// it has ended.
class Terminal {
 public:
  explicit Terminal(int width, int height = 24) : tmux_({.width = width, .height = height}) {}

  // `invocation`: what follows `exec` in the shell: the program, perhaps
  // behind `env` and with redirections.
  void Run(const std::string& invocation) {
    const std::string base = ShellQuote(tmux_.folder() + "/");
    tmux_.Start("stty -g > " + base + "before; sh -c 'echo $$ > \"$0\"pid; exec \"$@\"' " + base +
                " " + invocation + "; status=$?; stty -g > " + base + "after; echo; echo " +
                std::string(kMarker) + "; (exit $status)");
  }

  std::optional<pid_t> Pid() {
    const std::string path = tmux_.folder() + "/pid";
    for (int tries = 0; tries < 250; ++tries) {
      std::string text = ReadText(path);
      if (!text.empty() && text.back() == '\n') return static_cast<pid_t>(std::stol(text));
      usleep(20000);
    }
    return std::nullopt;
  }

  // Resizes the window and waits until the program's terminal has the new
  // size (tmux applies it to the terminal a little later), so that keys sent
  // afterwards come after the program was told.
  bool Resize(int width, int height) {
    tmux_.Resize(width, height);
    const std::string want = std::to_string(height) + " " + std::to_string(width) + "\n";
    return WaitForStty(PaneTty(tmux_), "size",
                       [&](const std::string& size) { return size == want; });
  }

  void Answer(std::string_view text) {
    tmux_.SendText(text);
    tmux_.SendKeys({"Enter"});
  }

  // The rows of the screen, without trailing blanks.
  std::vector<std::string> Rows() {
    ScreenGrid grid = tmux_.CaptureCells();
    std::vector<std::string> rows;
    for (int row = 0; row < static_cast<int>(grid.rows.size()); ++row) {
      rows.push_back(grid.Text(row));
    }
    return rows;
  }

  // The rows just above the marker's blank line.
  std::vector<std::string> RowsBeforeMarker(std::size_t count) {
    std::vector<std::string> rows = Rows();
    auto marker = std::find(rows.rbegin(), rows.rend(), std::string(kMarker));
    if (marker == rows.rend()) return {};
    const auto end = marker.base() - 2;  // the marker, and the blank line of `echo`
    if (end - rows.begin() < static_cast<long>(count)) return {};
    return {end - static_cast<long>(count), end};
  }

  // Modes as found, and what the shell prints after the run in no colour.
  void ExpectRestored() {
    ExpectModesRestored();
    ScreenGrid screen = tmux_.CaptureCells();
    int row = -1;
    for (int r = 0; r < static_cast<int>(screen.rows.size()); ++r) {
      if (screen.Text(r) == kMarker) row = r;
    }
    ASSERT_GE(row, 0) << tmux_.Capture();
    EXPECT_EQ(screen.At(row, 0).foreground, -1);
    EXPECT_EQ(screen.At(row, 0).background, -1);
    EXPECT_FALSE(screen.At(row, 0).blink);
  }

  void ExpectModesRestored() {
    const std::string before = ReadText(tmux_.folder() + "/before");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(ReadText(tmux_.folder() + "/after"), before);
  }

  TmuxSession& tmux() { return tmux_; }
  std::string Path(const std::string& name) const { return tmux_.folder() + "/" + name; }

 private:
  TmuxSession tmux_;
};

std::string Program() {
  return ShellQuote(TESSARIN_BINARY);
}

// Whether the process is blocked in a write to its standard output, as
// /proc/PID/syscall tells; nothing when that cannot be read here.
std::optional<bool> WritingToOutput(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  std::string fd;
  if (!(file >> number)) return std::nullopt;
  if (number == "running") return false;
  file >> fd;
  return number == std::to_string(SYS_write) && fd == "0x1";
}

// Polls until the process has ended and been reaped; false at the bound.
bool WaitUntilGone(pid_t pid) {
  for (int tries = 0; tries < 250; ++tries) {
    if (kill(pid, 0) != 0 && errno == ESRCH) return true;
    usleep(20000);
  }
  return false;
}

// Whether the pane's shell finds its terminal blocking as before: the
// non-blocking flag is shared with it through the open file description.
bool ShellOutputBlocks(TmuxSession& tmux) {
  const std::string pid = tmux.Tmux({"display-message", "-p", "-t", "test", "#{pane_pid}"});
  std::ifstream info("/proc/" + std::to_string(std::stol(pid)) + "/fdinfo/1");
  std::string key;
  std::string flags;
  while (info >> key >> flags) {
    if (key == "flags:") return (std::stol(flags, nullptr, 8) & O_NONBLOCK) == 0;
  }
  ADD_FAILURE() << "no flags for the pane's standard output";
  return false;
}

void SetOutputFlow(const std::string& tty, int action) {
  const int fd = open(tty.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0) << tty;
  EXPECT_EQ(tcflow(fd, action), 0);
  close(fd);
}

// One column: every character has a row of its own, and a line end after the
// last column moves down one row only, so the result line is its characters
// one under the other (a blank row for each blank).
TEST(NarrowTerminal, OneColumn) {
  Terminal terminal(1, 60);
  terminal.Run(Program());
  ASSERT_TRUE(terminal.tmux().WaitForText(":"));
  for (const char* answer : {"ff", "16", "10"}) terminal.Answer(answer);
  ASSERT_EQ(terminal.tmux().WaitForExit(), 0) << terminal.tmux().Capture();
  const std::string line = "FF in base 16 converted to base 10 is 255.";
  std::vector<std::string> want;
  for (char c : line) want.push_back(c == ' ' ? "" : std::string(1, c));
  EXPECT_EQ(terminal.RowsBeforeMarker(want.size()), want) << terminal.tmux().Capture();
  terminal.ExpectRestored();
}

// Ten columns: the 20-character prompt fills two rows, the answer wraps over
// three and is edited in its first row; in the result line each text that
// does not fit in the rest of its row starts a new one.
TEST(NarrowTerminal, TenColumns) {
  Terminal terminal(10, 40);
  terminal.Run(Program());
  ASSERT_TRUE(terminal.tmux().WaitForText("Number to"));
  terminal.tmux().SendText(std::string(25, '1'));
  ASSERT_TRUE(terminal.tmux().WaitForText("11111\n"));
  terminal.tmux().SendKeys({"Home"});
  terminal.Answer("0");
  terminal.Answer("2");
  terminal.Answer("10");
  ASSERT_EQ(terminal.tmux().WaitForExit(), 0) << terminal.tmux().Capture();
  EXPECT_EQ(terminal.RowsBeforeMarker(8),
            (std::vector<std::string>{"0111111111", "1111111111", "11111", " in base 2",
                                      " converted", " to base", "10 is", "16777215."}))
      << terminal.tmux().Capture();
  terminal.ExpectRestored();
}

// Three hundred columns: 255 typed characters stay on the prompt's row, and
// the result line breaks only before the text that no longer fits.
TEST(WideTerminal, ThreeHundredColumns) {
  Terminal terminal(300, 24);
  terminal.Run(Program());
  ASSERT_TRUE(terminal.tmux().WaitForText("Number to convert :"));
  const std::string ones(255, '1');
  terminal.tmux().SendText(ones);
  ASSERT_TRUE(terminal.tmux().WaitForText("Number to convert : " + ones));
  terminal.tmux().SendKeys({"Enter"});
  terminal.Answer("2");
  terminal.Answer("16");
  ASSERT_EQ(terminal.tmux().WaitForExit(), 0) << terminal.tmux().Capture();
  EXPECT_EQ(terminal.RowsBeforeMarker(2),
            (std::vector<std::string>{ones + " in base 2 converted to base 16 is",
                                      "7" + std::string(63, 'F') + "."}));
  terminal.ExpectRestored();
}

// The screen's rows from the one that starts with `start`, joined: a line
// wrapped at the width reads as one text again.
std::string JoinedFrom(const std::vector<std::string>& rows, std::string_view start) {
  std::string joined;
  bool found = false;
  for (const std::string& row : rows) {
    found = found || row.starts_with(start);
    if (found) joined += row;
  }
  return joined;
}

TEST(ResizedTerminal, EditorFollowsNarrowingAndWidening) {
  Terminal terminal(80, 30);
  terminal.Run(Program());
  const std::string prompt = "Number to convert : ";
  ASSERT_TRUE(terminal.tmux().WaitForText("Number to convert :"));
  terminal.tmux().SendText(std::string(100, '1'));
  ASSERT_TRUE(terminal.tmux().WaitForText(std::string(40, '1') + "\n"));
  ASSERT_TRUE(terminal.Resize(30, 30));
  terminal.tmux().SendKeys({"Home"});
  terminal.tmux().SendText("0");
  terminal.tmux().SendKeys({"End"});
  terminal.tmux().SendText("0");
  const std::string typed = "0" + std::string(99, '1') + "0";
  ASSERT_TRUE(terminal.tmux().WaitForScreen([&](const std::string&) {
    return JoinedFrom(terminal.Rows(), "Number to").starts_with(prompt + typed);
  })) << terminal.tmux().Capture();
  ASSERT_TRUE(terminal.Resize(120, 30));
  terminal.tmux().SendKeys({"Left", "Left"});
  terminal.tmux().SendText("0");
  const std::string edited = "0" + std::string(98, '1') + "00";
  ASSERT_TRUE(terminal.tmux().WaitForScreen([&](const std::string&) {
    return JoinedFrom(terminal.Rows(), "Number to").starts_with(prompt + edited);
  })) << terminal.tmux().Capture();
  terminal.tmux().SendKeys({"Enter"});
  terminal.Answer("2");
  terminal.Answer("16");
  ASSERT_EQ(terminal.tmux().WaitForExit(), 0) << terminal.tmux().Capture();
  // (2^98 - 1) x 4, and the number exactly as typed.
  EXPECT_EQ(terminal.RowsBeforeMarker(2),
            (std::vector<std::string>{edited + " in base 2",
                                      " converted to base 16 is FFFFFFFFFFFFFFFFFFFFFFFFC."}))
      << terminal.tmux().Capture();
  terminal.ExpectRestored();
}

// A resize every few keys while typing one key every 50 ms, faster than the
// size reaches the program: once the size settles, the screen shows the title,
// the prompt and the answer once each, nothing after them, and the cursor
// right after the answer.
TEST(ResizedTerminal, SettlesAfterResizesWhileTyping) {
  Terminal terminal(80, 24);
  terminal.Run(Program());
  const std::string prompt = "Number to convert : ";
  ASSERT_TRUE(terminal.tmux().WaitForText("Number to convert :"));
  constexpr int kWidths[] = {60, 45, 70, 30, 90, 50, 75, 40};
  std::string typed;
  for (int key = 1; key <= 40; ++key) {
    typed += static_cast<char>('0' + key % 10);
    terminal.tmux().SendText(typed.substr(typed.size() - 1));
    usleep(50000);
    if (key % 3 == 0) terminal.tmux().Resize(kWidths[key / 3 % 8], 24);
  }
  ASSERT_TRUE(terminal.Resize(64, 24));
  ASSERT_TRUE(terminal.tmux().WaitForScreen([&](const std::string&) {
    return JoinedFrom(terminal.Rows(), "Number to") == prompt + typed;
  })) << terminal.tmux().Capture();
  const std::vector<std::string> rows = terminal.Rows();
  const auto count = [&](std::string_view start) {
    return std::count_if(rows.begin(), rows.end(),
                         [&](const std::string& row) { return row.starts_with(start); });
  };
  EXPECT_EQ(count("Tessarin 2.00"), 1) << terminal.tmux().Capture();
  EXPECT_EQ(count("Letters A to Z"), 1) << terminal.tmux().Capture();
  EXPECT_EQ(count("Number to"), 1) << terminal.tmux().Capture();
  const int row = static_cast<int>(
      std::find_if(rows.begin(), rows.end(),
                   [](const std::string& r) { return r.starts_with("Number to"); }) -
      rows.begin());
  // 60 cells of a 64-column row: the cursor stands after them, on that row.
  EXPECT_EQ(terminal.tmux().Tmux({"display", "-p", "#{cursor_x},#{cursor_y}"}),
            "60," + std::to_string(row) + "\n");
  terminal.tmux().SendKeys({"Enter"});
  terminal.Answer("10");
  terminal.Answer("16");
  ASSERT_EQ(terminal.tmux().WaitForExit(), 0) << terminal.tmux().Capture();
  terminal.ExpectRestored();
}

// Without TERM the terminal's own line mode reads, and nothing is coloured.
TEST(TerminalType, UnsetReadsInLineModeWithoutEscapes) {
  Terminal terminal(80);
  terminal.Run("env -u TERM " + Program());
  ASSERT_TRUE(terminal.tmux().WaitForText("Number to convert :"));
  for (const char* answer : {"ff", "16", "10"}) terminal.Answer(answer);
  ASSERT_EQ(terminal.tmux().WaitForExit(), 0) << terminal.tmux().Capture();
  EXPECT_EQ(terminal.RowsBeforeMarker(1),
            std::vector<std::string>{"FF in base 16 converted to base 10 is 255."});
  EXPECT_EQ(terminal.tmux().CaptureEscapes().find('\x1b'), std::string::npos);
  terminal.ExpectRestored();
}

// A TERM of no known terminal: the same ANSI terminal as any other.
TEST(TerminalType, UnknownStillEditsAndColours) {
  Terminal terminal(80);
  terminal.Run("env TERM=no-such-terminal " + Program());
  ASSERT_TRUE(terminal.tmux().WaitForText("Number to convert :"));
  terminal.tmux().SendText("fx");
  terminal.tmux().SendKeys({"Left"});
  terminal.Answer("f");
  terminal.Answer("16");
  terminal.Answer("10");
  ASSERT_EQ(terminal.tmux().WaitForExit(), 0) << terminal.tmux().Capture();
  EXPECT_EQ(terminal.RowsBeforeMarker(1),
            std::vector<std::string>{"FF in base 16 converted to base 10 is 255."});
  EXPECT_NE(terminal.tmux().CaptureEscapes().find('\x1b'), std::string::npos);
  terminal.ExpectRestored();
}

struct SignalCase {
  const char* name;
  int number;
};

using test::PrintTo;

class SignalTest : public testing::TestWithParam<SignalCase> {};

// While the editor holds the terminal in raw mode.
TEST_P(SignalTest, WhileTypingRestoresTheTerminal) {
  Terminal terminal(80);
  terminal.Run(Program());
  ASSERT_TRUE(terminal.tmux().WaitForText("Number to convert :"));
  terminal.tmux().SendText("12");
  ASSERT_TRUE(terminal.tmux().WaitForText("Number to convert : 12"));
  const std::optional<pid_t> pid = terminal.Pid();
  ASSERT_TRUE(pid);
  ASSERT_EQ(kill(*pid, GetParam().number), 0);
  if (GetParam().number == SIGINT) {
    // Outside the keyboard's Ctrl+C too, an interrupt while typing is a break.
    ASSERT_TRUE(terminal.tmux().WaitForText("12*Break*")) << terminal.tmux().Capture();
    ASSERT_TRUE(terminal.tmux().WaitForText("Hit any key to return to system"));
    EXPECT_EQ(PressUntilExit(terminal.tmux(), "q"), 130);
  } else {
    EXPECT_EQ(terminal.tmux().WaitForExit(), 128 + GetParam().number);
  }
  terminal.ExpectRestored();
}

// While converting a 32,767-digit number piped in. The conversion may beat the
// signal: then the run ends normally, and the terminal must be right all the
// same. The signal may also come while the long result line is still going to
// the terminal, whose output is then full for a moment: the colour reset waits
// for it.
TEST_P(SignalTest, WhileConvertingRestoresTheTerminal) {
  Terminal terminal(80);
  std::ofstream(terminal.Path("answers")) << std::string(32767, '9') << "\n10\n36\n";
  terminal.Run(Program() + " < " + ShellQuote(terminal.Path("answers")));
  const std::optional<pid_t> pid = terminal.Pid();
  ASSERT_TRUE(pid);
  // A quick conversion may end the run, its long result line scrolling the
  // prompt away, before the screen is first looked at: the marker shows it.
  ASSERT_TRUE(terminal.tmux().WaitForScreen(
      [](const std::string& screen) {
        return screen.find("To base (2 - 36)  :") != std::string::npos ||
               screen.find(kMarker) != std::string::npos;
      },
      10s));
  const bool sent = kill(*pid, GetParam().number) == 0;
  const std::optional<int> status = terminal.tmux().WaitForExit(30s);
  ASSERT_TRUE(status);
  if (*status == 0) {
    // The result line's end: (10^32767 - 1) mod 36 is 27, the symbol R.
    const std::vector<std::string> last = terminal.RowsBeforeMarker(1);
    ASSERT_EQ(last.size(), 1u) << terminal.tmux().Capture();
    EXPECT_TRUE(last[0].ends_with("R.")) << terminal.tmux().Capture();
  } else {
    EXPECT_TRUE(sent);
    EXPECT_EQ(*status, 128 + GetParam().number);
  }
  terminal.ExpectRestored();
}

// Ctrl+S typed before the program starts (the shell reads a line first, so it
// has been taken when the program runs): its first write waits for ever, and
// the signal's handler may not wait for ever with it. What it cannot write
// within half a second, the colour reset, is left out.
TEST_P(SignalTest, WhileTheOutputIsStoppedEnds) {
  Terminal terminal(80);
  terminal.Run("sh -c 'read gate; exec \"$0\"' " + Program());
  const std::optional<pid_t> pid = terminal.Pid();
  ASSERT_TRUE(pid);
  terminal.tmux().SendKeys({"C-s"});
  terminal.Answer("go");
  std::optional<bool> writing;
  for (int tries = 0; tries < 250 && writing != true; ++tries) {
    writing = WritingToOutput(*pid);
    if (!writing) GTEST_SKIP() << "/proc/PID/syscall cannot be read here";
    if (!*writing) usleep(20000);
  }
  ASSERT_TRUE(writing == true) << "the program never waited on its output";
  ASSERT_EQ(kill(*pid, GetParam().number), 0);
  EXPECT_TRUE(WaitUntilGone(*pid));
  EXPECT_TRUE(ShellOutputBlocks(terminal.tmux()));
  terminal.tmux().SendKeys({"C-q"});
  EXPECT_EQ(terminal.tmux().WaitForExit(), 128 + GetParam().number);
  terminal.ExpectRestored();
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Hangup", SIGHUP},
                                         SignalCase{"Interrupt", SIGINT}),
                         test::CaseName());

// The output stopped while the editor holds the terminal in raw mode, where
// Ctrl+S is a key like any other, so it is stopped as Ctrl+S would stop it
// (tcflow): the run still ends at a signal, and the modes come back. The
// colour reset could not be written then, so it is left out.
TEST(StoppedOutput, WhileTypingASignalEndsTheRunAndRestoresTheModes) {
  Terminal terminal(80);
  terminal.Run(Program());
  ASSERT_TRUE(terminal.tmux().WaitForText("Number to convert :"));
  terminal.tmux().SendText("12");
  ASSERT_TRUE(terminal.tmux().WaitForText("Number to convert : 12"));
  const std::optional<pid_t> pid = terminal.Pid();
  ASSERT_TRUE(pid);
  const std::string tty = PaneTty(terminal.tmux());
  SetOutputFlow(tty, TCOOFF);
  ASSERT_EQ(kill(*pid, SIGTERM), 0);
  const bool gone = WaitUntilGone(*pid);
  SetOutputFlow(tty, TCOON);
  EXPECT_TRUE(gone);
  EXPECT_TRUE(ShellOutputBlocks(terminal.tmux()));
  EXPECT_EQ(terminal.tmux().WaitForExit(), 128 + SIGTERM);
  terminal.ExpectModesRestored();
}

}  // namespace
}  // namespace tessarin::test
