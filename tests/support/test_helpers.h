// What the whole-program tests need again and again: the access code that
// opens the restricted functions, a file's text, a terminal's modes polled
// until they change, and a key pressed until the program ends.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tmux_session.h"

namespace tessarin::test {

// The setting that opens the restricted functions.
inline const std::string kRightCode = "TARVIK=519067134";

// The whole text of a file; empty when it cannot be read.
std::string ReadText(const std::string& path);

// The terminal device of the session's pane, e.g. /dev/pts/3.
std::string PaneTty(TmuxSession& tmux);

// Runs `stty -F TTY ARGUMENT` every 20 ms until its output passes `test`
// (true) or five seconds pass (false).
bool WaitForStty(const std::string& tty, const std::string& argument,
                 const std::function<bool(const std::string&)>& test);

// Presses `key` (a tmux key name) every quarter of a second, 20 times at most,
// until the program ends: its exit status, or nothing if it runs on.
std::optional<int> PressUntilExit(TmuxSession& tmux, std::string_view key);

}  // namespace tessarin::test
