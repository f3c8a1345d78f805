// The program's one way to fail. Any layer raises a Stop; only the program's
// entry catches it, and prints it with the console's error stop. Keeping the
// mechanism here, in the lowest layer, lets the arithmetic stop the program
// without knowing that a console exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string_view>

namespace tessarin {

// The longest text the program builds: answers, results and digit strings.
inline constexpr std::size_t kMaxText = 32767;

inline constexpr std::string_view kIllegalFunctionCall = "Illegal function call";
inline constexpr std::string_view kOutOfStringSpace = "Out of string space";
inline constexpr std::string_view kInputPastEndOfFile = "Input past end of file";

struct Stop {
  std::string_view message;
  std::uint32_t place;  // high 16 bits name the source file, low 16 bits the line
};

// A stable code for a failing site: a hash of the file's base name and its line,
// so the same fault prints the same place in every build.
constexpr std::uint32_t PlaceOf(const std::source_location& where) {
  std::string_view file = where.file_name();
  if (auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : file) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  return ((hash ^ (hash >> 16)) & 0xFFFFu) << 16 | (where.line() & 0xFFFFu);
}

[[noreturn]] inline void RaiseStop(std::string_view message,
                                   std::source_location where = std::source_location::current()) {
  throw Stop{message, PlaceOf(where)};
}

// Every text the program builds passes through here first: one longer than
// kMaxText is never made.
inline void CheckTextLength(std::size_t length,
                            std::source_location where = std::source_location::current()) {
  if (length > kMaxText) RaiseStop(kIllegalFunctionCall, where);
}

}  // namespace tessarin
