// The console: the one way the dialogue prints, reads and stops. It hides
// whether standard input and output are a terminal or redirected, draws the
// 16-colour palette as ANSI sequences (or nothing, when colour is off), keeps
// the line-fit rule, runs the line editor on a terminal, and always leaves the
// terminal as it found it.
//
// Where its parts live: printing, colours and the line-fit rule in screen;
// every escape sequence sent, in escape_sequences.h;
// the item rules in item_parser; the editor's keys and redrawing in
// line_editor; reading a typed line (the editor's loop, the terminal's line
// mode, the key wait) in line_reader; redirected lines in line_source; the
// command tail in command_tail. What differs by platform is
// behind terminal.h (modes, signals, width), keys.h (reading keys) and
// descriptors.h (the standard streams), in the *_posix.cpp or *_windows.cpp
// units here; on Windows console_screen_windows also draws the screen's
// escape sequences with the console's own functions.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

// Palette numbers the dialogue uses.
inline constexpr int kBlack = 0;
inline constexpr int kLightGrey = 7;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kYellow = 14;

class Console {
 public:
  // Takes over the process's standard input and output.
  Console();
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Foreground 0 to 31 (16 and up blink), background 0 to 15; anything else
  // raises "Illegal function call". The one-argument form keeps the background.
  void SetColor(int foreground);
  void SetColor(int foreground, int background);

  // Prints at the cursor in the current colours; a text that does not fit in
  // the rest of the line (or has 256+ characters) starts on a new line first.
  void PrintText(std::string_view text);
  void PrintText(const char* text) { PrintText(std::string_view(text)); }
  void PrintLine(std::string_view text);
  void PrintLine(const char* text) { PrintLine(std::string_view(text)); }

  // Reads one answer: no prompt, one line typed (or taken from redirected
  // input), a line end, then the item of that line. A line that holds more
  // than one item is refused with "Redo from start" and read again. A line
  // typed in the terminal's own line mode that is longer than the editor
  // keeps is refused with the bell: nothing is returned, and the question is
  // asked again, as for an invalid answer.
  std::optional<std::string> ReadItem();

  // Terminal restored, nothing printed; exit status 0 for a normal end, 1
  // when the run ends on a refusal such as a wrong access code.
  [[noreturn]] void EndProgram(int exitStatus = 0);
  // A setting that cannot be used: "tessarin: " and `problem` as one line
  // on standard error, and exit status 1.
  [[noreturn]] void RefuseSetting(std::string_view problem);
  // Prints the stop message and its place, waits for a key when both ends
  // are the terminal, and exits with status 1.
  [[noreturn]] void ErrorStop(std::string_view message, std::uint32_t place);
  // Colours reset, what was printed flushed and the terminal restored; then
  // `line` on standard error and exit status `status`: the end of a run that
  // must show nothing more.
  [[noreturn]] void EndWithError(std::string_view line, int status);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tessarin
