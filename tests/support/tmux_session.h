// A terminal for whole-program tests: a detached tmux session on a private
// server socket, of fixed size, with an environment of its own (TERM set,
// NO_COLOR unset), so the tests need no terminal of the machine's. Keys go in
// with send-keys; the screen comes back with capture-pane, as text or as a
// grid of cells with their colours. Waits poll with a short bound.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin::test {

using namespace std::chrono_literals;

// One screen cell. Colours are ANSI indexes: 0 to 7, 8 to 15 for the bright
// forms (SGR 90 to 97 and 100 to 107), -1 for the terminal's default.
struct Cell {
  char character = ' ';
  int foreground = -1;
  int background = -1;
  bool blink = false;
};

struct ScreenGrid {
  std::vector<std::vector<Cell>> rows;

  const Cell& At(int row, int column) const;  // both from 0
  std::string Text(int row) const;            // without trailing blanks
  // The first row whose text contains `text`, or -1.
  int FindRow(std::string_view text) const;
};

// Parses `capture-pane -p -e` output (SGR sequences between characters).
ScreenGrid ParseCapture(std::string_view captured, int width, int height);

struct TmuxOptions {
  int width = 80;
  int height = 24;
  // NAME=value for the session, on top of PATH and HOME.
  std::vector<std::string> environment = {"TERM=xterm-256color"};
};

class TmuxSession {
 public:
  // Where tmux is not installed, the test is skipped: the process says so and
  // ends with ctest's skip status, 77. With TESSARIN_REQUIRE_TOOLS=1 (as CI
  // sets it) the constructor throws instead, and the test fails.
  explicit TmuxSession(TmuxOptions options = {});
  ~TmuxSession();  // ends the private server and removes its files
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Runs a shell command line in the pane; its exit status is recorded for
  // WaitForExit, and the pane stays readable after it ends.
  void Start(const std::string& command);

  // tmux key names, e.g. "Home", "C-c", "IC" (Insert), "Enter", "Escape".
  void SendKeys(std::initializer_list<std::string_view> keys);
  // Characters typed literally.
  void SendText(std::string_view text);
  void Resize(int width, int height);

  // Polls the screen until `text` shows (true) or the bound passes (false).
  bool WaitForText(std::string_view text, std::chrono::milliseconds bound = 5s);
  // Polls until the plain capture passes `test`.
  bool WaitForScreen(const std::function<bool(const std::string&)>& test,
                     std::chrono::milliseconds bound = 5s);
  // The command's exit status, or nothing if it is still running at the bound.
  std::optional<int> WaitForExit(std::chrono::milliseconds bound = 5s);

  std::string Capture();         // plain text
  std::string CaptureEscapes();  // with SGR sequences
  ScreenGrid CaptureCells();
  // Whether the program rang the bell since the session began.
  bool BellRang();

  // A private folder for the test's files; removed with the session.
  const std::string& folder() const { return folder_; }
  // Runs one tmux command on this session's server; returns its output.
  std::string Tmux(const std::vector<std::string>& arguments);

 private:
  TmuxOptions options_;
  std::string socket_;
  std::string folder_;
  bool started_ = false;
};

// Whether TESSARIN_REQUIRE_TOOLS=1 asks that no test be skipped for a
// missing tool.
bool ToolsRequired();

// Quotes a text for sh.
std::string ShellQuote(std::string_view text);

}  // namespace tessarin::test
