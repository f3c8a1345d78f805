// The command tail where the platform hands over only the arguments: they are
// joined again by single blanks.
#include "base/stop.h"
#include "front/command_tail.h"

namespace tessarin {

std::string CommandTail(int argc, const char* const* argv) {
  std::size_t length = 0;
  for (int i = 1; i < argc; ++i) length += std::string_view(argv[i]).size() + (i > 1 ? 1 : 0);
  CheckTextLength(length);
  std::string tail;
  tail.reserve(length);
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return CommandTailOf(tail);
}

}  // namespace tessarin
