// The rules that take one answer out of a line, the same for typed and for
// redirected input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

// The item of `line`: leading blanks skipped; a quoted item runs to the next
// double quote (or the end), blanks included; an unquoted one to the first
// comma, without trailing blanks. Anything but blanks after the item refuses
// the line: no value, and the caller says "Redo from start".
//   "  12  " -> "12"   "\" 12 \"" -> " 12 "   "1,2" -> refused
//   "\"ab\"x" -> refused   "12\"3" -> "12\"3"   "" -> ""
// The item is cut out of the line's own storage, so that a long answer is
// not copied.
std::optional<std::string> ParseItem(std::string line);

}  // namespace tessarin
