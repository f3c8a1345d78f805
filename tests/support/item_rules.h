// The item rules, stated on their own as the oracle of the tests that check
// the parser: written from the rules, not from the parser's steps.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarin::test {

inline bool AllBlanks(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// The item rules: after the leading blanks, a double quote opens an item that
// runs to the next double quote or the end, and only blanks may follow it; any
// other item runs to the end without its blanks at either end, and a comma
// anywhere refuses the line.
inline std::optional<std::string> ExpectedItem(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  if (line[first] == '"') {
    const std::size_t close = line.find('"', first + 1);
    if (close == std::string_view::npos) return std::string(line.substr(first + 1));
    if (!AllBlanks(line.substr(close + 1))) return std::nullopt;
    return std::string(line.substr(first + 1, close - first - 1));
  }
  if (line.find(',') != std::string_view::npos) return std::nullopt;
  const std::size_t last = line.find_last_not_of(' ');
  return std::string(line.substr(first, last - first + 1));
}

}  // namespace tessarin::test
