#include "front/item_parser.h"

namespace tessarin {

namespace {

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && line[at] == ' ') ++at;
  return at;
}

}  // namespace

std::optional<std::string> ParseItem(std::string_view line) {
  std::size_t at = SkipBlanks(line, 0);
  std::string_view item;
  if (at < line.size() && line[at] == '"') {
    std::size_t close = line.find('"', at + 1);
    if (close == std::string_view::npos) close = line.size();
    item = line.substr(at + 1, close - at - 1);
    at = close < line.size() ? close + 1 : close;
  } else {
    std::size_t comma = line.find(',', at);
    if (comma == std::string_view::npos) comma = line.size();
    item = line.substr(at, comma - at);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    at = comma;
  }
  if (SkipBlanks(line, at) != line.size()) return std::nullopt;
  return std::string(item);
}

}  // namespace tessarin
