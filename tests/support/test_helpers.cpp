/*
 * Small helpers for whole-program tests that read a file, ask tmux for the pane's device, or
 * repeat a step until a condition holds or the tries run out.
 */
#include "test_helpers.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "run_program.h"

namespace tessarin::test {

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string PaneTty(TmuxSession& tmux) {
  std::string tty = tmux.Tmux({"display-message", "-p", "-t", "test", "#{pane_tty}"});
  while (!tty.empty() && (tty.back() == '\n' || tty.back() == '\r')) tty.pop_back();
  return tty;
}

bool WaitForStty(const std::string& tty, const std::string& argument,
                 const std::function<bool(const std::string&)>& test) {
  for (int tries = 0; tries < 250; ++tries) {
    ProcessOptions options;
    options.arguments = {"-F", tty, argument};
    // Only standard output is tested; stty's error messages and exit status are not seen here.
    if (test(RunProcess("stty", options).output)) return true;
    usleep(20000);
  }
  return false;
}

std::optional<int> PressUntilExit(TmuxSession& tmux, std::string_view key) {
  std::optional<int> status;
  // `!status` asks whether a status is there, not whether it is zero, so a program that exits with
  // 0 also ends the loop.
  for (int tries = 0; tries < 20 && !status; ++tries) {
    tmux.SendKeys({key});
    status = tmux.WaitForExit(250ms);
  }
  return status;
}

}  // namespace tessarin::test
