// The program's one way to fail. Any layer raises a Stop; the program's entry
// has set the handler that prints it with the console's error stop and ends
// the process there and then. Nothing unwinds, so the program needs no
// exceptions, and its shared build loads no C++ runtime. Where no handler is
// set (the tests and tools that embed the layers) the Stop is thrown to the
// caller instead. Keeping the mechanism here, in the lowest layer, lets the
// arithmetic stop the program without knowing that a console exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessarin {

// The longest text the program builds: answers, results and digit strings.
inline constexpr std::size_t kMaxText = 32767;

inline constexpr std::string_view kIllegalFunctionCall = "Illegal function call";
inline constexpr std::string_view kOutOfStringSpace = "Out of string space";
inline constexpr std::string_view kInputPastEndOfFile = "Input past end of file";
inline constexpr std::string_view kInternalError = "Internal error";

struct Stop {
  std::string_view message;
  std::uint32_t place;  // high 16 bits name the source file, low 16 bits the line
};

// A stable code for a failing site: a hash of the file's base name and its line,
// so the same fault prints the same place in every build.
// (The site comes from __builtin_FILE and __builtin_LINE, which g++ and clang
// both have; clang 14 cannot build libstdc++'s std::source_location.)
constexpr std::uint32_t PlaceOf(std::string_view file, unsigned line) {
  if (auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : file) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  return ((hash ^ (hash >> 16)) & 0xFFFFu) << 16 | (line & 0xFFFFu);
}

// Ends the program at a stop; it must not return.
using StopHandler = void (*)(const Stop& stop);
void SetStopHandler(StopHandler handler);
StopHandler InstalledStopHandler();

// To the handler if one is set, else thrown (or, in a build without
// exceptions, the process aborts).
[[noreturn]] void RaiseStopAt(const Stop& stop);

[[noreturn]] inline void RaiseStop(std::string_view message, const char* file = __builtin_FILE(),
                                   unsigned line = __builtin_LINE()) {
  RaiseStopAt(Stop{message, PlaceOf(file, line)});
}

// Every text the program builds passes through here first: one longer than
// kMaxText is never made.
inline void CheckTextLength(std::size_t length, const char* file = __builtin_FILE(),
                            unsigned line = __builtin_LINE()) {
  if (length > kMaxText) RaiseStop(kIllegalFunctionCall, file, line);
}

}  // namespace tessarin
