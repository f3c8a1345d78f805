// Starts a program with exactly the command line that follows this one's own
// name, as cmd.exe would pass it on, and ends with its exit status. Wine
// rebuilds a command line from its arguments, quoting those with blanks, so
// a tail with leading or trailing blanks can only be given this way.
#include <windows.h>

namespace {

// The command line after the first word (quoted or not) and one separator.
const wchar_t* AfterFirstWord(const wchar_t* line) {
  if (*line == L'"') {
    ++line;
    while (*line != L'\0' && *line != L'"') ++line;
    if (*line == L'"') ++line;
  } else {
    while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
  }
  if (*line == L' ' || *line == L'\t') ++line;
  return line;
}

}  // namespace

int main() {
  const wchar_t* given = AfterFirstWord(GetCommandLineW());
  const size_t length = lstrlenW(given);
  wchar_t* line = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, (length + 1) * sizeof *line));
  if (line == nullptr) return 125;
  lstrcpyW(line, given);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return 126;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  return static_cast<int>(status);
}
