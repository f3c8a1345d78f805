/*
 * Runs a command inside a private tmux server and reads back its screen, bell and exit status for
 * tests. The constructor picks a socket name and makes a folder; Start opens the one session,
 * named test, and must come before keys, captures or waits. Each later request is a separate tmux
 * client run through Tmux, which finds the same server by that socket and folder. The exit status
 * takes another path: the session's shell writes it to a file in the folder, and WaitForExit polls
 * for that file.
 */
#include "tmux_session.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "run_program.h"

namespace tessarin::test {

namespace {

constexpr auto kPollInterval = 20ms;

std::string StatusFile(const std::string& folder) {
  return folder + "/exit-status";
}

// A missing file gives nullopt rather than empty text, which is how WaitForExit knows to keep
// polling.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Applies one SGR parameter list to the current cell attributes.
void ApplySgr(std::string_view parameters, Cell& pen) {
  std::vector<int> numbers;
  int value = 0;
  bool any = false;
  for (char c : parameters) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
    } else {
      // An omitted number counts as 0, so "1;;5" reads as 1, 0, 5.
      numbers.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  // The last number has no separator after it. An empty list ends up as a single 0, so a bare
  // ESC[m resets the pen.
  numbers.push_back(any ? value : 0);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    int n = numbers[i];
    if (n == 0) {
      pen = Cell{};
    } else if (n == 5) {
      pen.blink = true;
    } else if (n == 25) {
      pen.blink = false;
    } else if (n >= 30 && n <= 37) {
      pen.foreground = n - 30;
    } else if (n >= 90 && n <= 97) {
      // Bright colours follow the eight plain ones: 91 becomes 9.
      pen.foreground = n - 90 + 8;
    } else if (n == 39) {
      pen.foreground = -1;
    } else if (n >= 40 && n <= 47) {
      pen.background = n - 40;
    } else if (n >= 100 && n <= 107) {
      pen.background = n - 100 + 8;
    } else if (n == 49) {
      pen.background = -1;
    } else if ((n == 38 || n == 48) && i + 2 < numbers.size() && numbers[i + 1] == 5) {
      (n == 38 ? pen.foreground : pen.background) = numbers[i + 2];
      // Steps over the 5 and the colour index. In "38;5;196" the 5 would otherwise be taken for
      // blink on the next turn.
      i += 2;
    }
  }
}

// Skips the test where tmux cannot run (see the constructor's note). A
// skip inside gtest would need the test body; the process ends instead, and
// ctest runs each test in a process of its own.
void RequireTmux() {
  static const bool present = [] {
    ProcessOptions version;
    version.arguments = {"-V"};
    return RunProcess("tmux", version).exit_status == 0;
  }();
  if (present) return;
  if (ToolsRequired()) {
    throw std::runtime_error("this test needs tmux, which is not installed");
  }
  std::cout << "[  SKIPPED ] this test needs tmux, which is not installed" << std::endl;
  // std::exit does not unwind the stack, so the session's destructor never runs; the constructor
  // calls this before it makes its folder, so that session leaves nothing behind.
  std::exit(77);
}

}  // namespace

// Only the exact value 1 counts; unset, empty or "true" leave a missing tmux as a skip instead of
// an error.
bool ToolsRequired() {
  const char* required = std::getenv("TESSARIN_REQUIRE_TOOLS");
  return required != nullptr && std::string_view(required) == "1";
}

const Cell& ScreenGrid::At(int row, int column) const {
  // A negative index turns into a huge unsigned one, so it throws std::out_of_range just like one
  // past the end.
  return rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

std::string ScreenGrid::Text(int row) const {
  std::string text;
  for (const Cell& cell : rows.at(static_cast<std::size_t>(row))) text += cell.character;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Searches row by row from the top, so text that wraps onto a second row is not found, nor are
// blanks trimmed from a row's end.
int ScreenGrid::FindRow(std::string_view text) const {
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (Text(static_cast<int>(row)).find(text) != std::string::npos) return static_cast<int>(row);
  }
  return -1;
}

// The grid always has height rows of width cells, however much was captured. The pen carries over
// line ends, since a colour may be set on one row and still hold on the next.
ScreenGrid ParseCapture(std::string_view captured, int width, int height) {
  ScreenGrid grid;
  grid.rows.assign(static_cast<std::size_t>(height),
                   std::vector<Cell>(static_cast<std::size_t>(width)));
  Cell pen;
  int row = 0;
  int column = 0;
  for (std::size_t i = 0; i < captured.size(); ++i) {
    char c = captured[i];
    if (c == '\x1b' && i + 1 < captured.size() && captured[i + 1] == '[') {
      // The parameters lie between the bracket and the final byte: for ESC[1;31m that is "1;31".
      // Sequences with another final byte are skipped without taking up a column.
      std::size_t end = i + 2;
      while (end < captured.size() && !(captured[end] >= 0x40 && captured[end] <= 0x7e)) ++end;
      if (end < captured.size() && captured[end] == 'm') {
        ApplySgr(captured.substr(i + 2, end - i - 2), pen);
      }
      i = end;
      continue;
    }
    if (c == '\n') {
      ++row;
      column = 0;
      continue;
    }
    if (row < height && column < width) {
      Cell& cell = grid.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      // The pen overwrites the whole cell, so the character must be set after it.
      cell = pen;
      cell.character = c;
    }
    ++column;
  }
  return grid;
}

// A single quote closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

TmuxSession::TmuxSession(TmuxOptions options) : options_(std::move(options)) {
  RequireTmux();
  static std::atomic<int> count{0};
  // The process id separates parallel test processes, the counter the sessions within one.
  socket_ = "tessarin-test-" + std::to_string(getpid()) + "-" + std::to_string(count++);
  std::string base = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  std::string pattern = base + "/" + socket_ + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // mkdtemp has replaced the X's in place, so pattern now holds the real folder name.
  folder_ = pattern;
}

TmuxSession::~TmuxSession() {
  // The server goes first, because its socket lives in the folder removed next.
  if (started_) Tmux({"kill-server"});
  ProcessOptions remove;
  remove.arguments = {"-rf", folder_};
  RunProcess("rm", remove);
}

std::string TmuxSession::Tmux(const std::vector<std::string>& arguments) {
  ProcessOptions process;
  // The empty configuration keeps the user's own tmux settings out of the tests.
  process.arguments = {"-L", socket_, "-f", "/dev/null"};
  process.arguments.insert(process.arguments.end(), arguments.begin(), arguments.end());
  process.environment = options_.environment;
  // tmux keeps its socket under TMUX_TMPDIR; a private one keeps servers apart.
  process.environment.push_back("TMUX_TMPDIR=" + folder_);
  // The child gets only the environment listed here besides PATH, so HOME has to be passed on by
  // hand.
  if (const char* home = std::getenv("HOME"))
    process.environment.push_back(std::string("HOME=") + home);
  ProcessResult result = RunProcess("tmux", process);
  return result.output;
}

void TmuxSession::Start(const std::string& command) {
  // The status is written under another name and then renamed, so WaitForExit never reads a
  // half-written file.
  std::string status = StatusFile(folder_);
  // The shell stays after the command, so the screen stays as the command left
  // it (a dead pane gets a message of tmux's own).
  std::string line = command + "\necho $? > " + ShellQuote(status + ".part") + " && mv " +
                     ShellQuote(status + ".part") + " " + ShellQuote(status) + "\nexec sleep 86400";
  // One client call carries all the commands, as a server without a session would exit between
  // calls. Turning the status line off leaves the full height to the program.
  Tmux({"start-server",
        ";",
        "set-option",
        "-g",
        "remain-on-exit",
        "on",
        ";",
        "set-option",
        "-g",
        "monitor-bell",
        "on",
        ";",
        "set-option",
        "-g",
        "bell-action",
        "any",
        ";",
        "set-option",
        "-g",
        "status",
        "off",
        ";",
        "new-session",
        "-d",
        "-s",
        "test",
        "-x",
        std::to_string(options_.width),
        "-y",
        std::to_string(options_.height),
        "sh",
        "-c",
        line});
  started_ = true;
}

void TmuxSession::SendKeys(std::initializer_list<std::string_view> keys) {
  std::vector<std::string> arguments{"send-keys", "-t", "test"};
  for (std::string_view key : keys) arguments.emplace_back(key);
  Tmux(arguments);
}

void TmuxSession::SendText(std::string_view text) {
  // With -l the text is typed literally: "Enter" is five letters here, but a key press in
  // SendKeys.
  Tmux({"send-keys", "-t", "test", "-l", std::string(text)});
}

void TmuxSession::Resize(int width, int height) {
  // CaptureCells sizes its grid from these, so they must follow the window.
  options_.width = width;
  options_.height = height;
  Tmux({"resize-window", "-t", "test", "-x", std::to_string(width), "-y", std::to_string(height)});
}

bool TmuxSession::WaitForText(std::string_view text, std::chrono::milliseconds bound) {
  return WaitForScreen(
      [text](const std::string& screen) { return screen.find(text) != std::string::npos; }, bound);
}

bool TmuxSession::WaitForScreen(const std::function<bool(const std::string&)>& test,
                                std::chrono::milliseconds bound) {
  auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    std::string screen = Capture();
    while (screen.ends_with("\n\n")) screen.pop_back();  // the empty rows below
    if (test(screen)) return true;
    // Checked after the test, so even a zero bound gets one look at the screen.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::optional<int> TmuxSession::WaitForExit(std::chrono::milliseconds bound) {
  auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (std::optional<std::string> status = ReadFile(StatusFile(folder_))) {
      return std::atoi(status->c_str());
    }
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::string TmuxSession::Capture() {
  return Tmux({"capture-pane", "-p", "-t", "test"});
}

std::string TmuxSession::CaptureEscapes() {
  return Tmux({"capture-pane", "-p", "-e", "-t", "test"});
}

ScreenGrid TmuxSession::CaptureCells() {
  return ParseCapture(CaptureEscapes(), options_.width, options_.height);
}

bool TmuxSession::BellRang() {
  return Tmux({"display-message", "-p", "-t", "test", "#{window_bell_flag}"}).starts_with("1");
}

}  // namespace tessarin::test
