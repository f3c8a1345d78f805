/*
 * Finds the item as a view into the line, refuses the line if more than blanks follows, then trims
 * the line itself down to that item.
 */
#include "front/item_parser.h"

namespace tessarin {

namespace {

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && line[at] == ' ') ++at;
  return at;
}

}  // namespace

std::optional<std::string> ParseItem(std::string line) {
  const std::string_view text(line);
  std::size_t at = SkipBlanks(text, 0);
  std::string_view item;
  if (at < text.size() && text[at] == '"') {
    std::size_t close = text.find('"', at + 1);
    if (close == std::string_view::npos) close = text.size();
    item = text.substr(at + 1, close - at - 1);
    at = close < text.size() ? close + 1 : close;
  } else {
    std::size_t comma = text.find(',', at);
    if (comma == std::string_view::npos) comma = text.size();
    item = text.substr(at, comma - at);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    at = comma;
  }
  if (SkipBlanks(text, at) != text.size()) return std::nullopt;
  // The offset is taken before erasing, which invalidates the views, and the tail goes first so
  // that the offset still holds: "  12  " has start 2, is cut to "  12", then to "12".
  const auto start = static_cast<std::size_t>(item.data() - text.data());
  line.erase(start + item.size());
  line.erase(0, start);
  return line;
}

}  // namespace tessarin
