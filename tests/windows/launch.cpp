// Starts the command line held in the variable TESSARIN_COMMAND_LINE exactly
// as it is, as cmd.exe would pass a typed line on, and ends with the started
// program's exit status. Wine rebuilds a command line from its arguments,
// quoting those with blanks, so a tail with leading or trailing blanks can
// only be given this way. The variable is removed before the program starts.
#include <windows.h>

int main() {
  constexpr const wchar_t* kVariable = L"TESSARIN_COMMAND_LINE";
  wchar_t line[32768];
  const DWORD length = GetEnvironmentVariableW(kVariable, line, sizeof line / sizeof *line);
  if (length == 0 || length >= sizeof line / sizeof *line) return 125;
  SetEnvironmentVariableW(kVariable, nullptr);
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
