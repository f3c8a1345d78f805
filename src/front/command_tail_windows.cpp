// The command tail on Windows: the process's own command line after the
// program's name, exactly as typed, which is what the tail rule reads. The
// arguments the C runtime split it into (quotes taken away) go unused.
#include <windows.h>

#include <string>

#include "base/stop.h"
#include "front/command_tail.h"
#include "front/command_tail_windows.h"

namespace tessarin {

std::wstring_view TailAfterProgramName(std::wstring_view line) {
  std::size_t end = 0;
  if (!line.empty() && line[0] == L'"') {
    end = line.find(L'"', 1);
    end = end == std::wstring_view::npos ? line.size() : end + 1;
  } else {
    end = std::min(line.find_first_of(L" \t"), line.size());
  }
  return line.substr(end);
}

std::string CommandTail(int, const char* const*) {
  const std::wstring_view tail = TailAfterProgramName(GetCommandLineW());
  CheckTextLength(tail.size());
  if (tail.empty()) return {};
  // Texts are of 8 bits: the tail in the system's code page, as the
  // environment's values are.
  const int size = static_cast<int>(tail.size());
  const int length =
      WideCharToMultiByte(CP_ACP, 0, tail.data(), size, nullptr, 0, nullptr, nullptr);
  std::string typed(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  WideCharToMultiByte(CP_ACP, 0, tail.data(), size, typed.data(), length, nullptr, nullptr);
  return CommandTailOf(typed);
}

}  // namespace tessarin
