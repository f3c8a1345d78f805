// Starts the command line held in the variable TESSARIN_COMMAND_LINE exactly
// as it is, as cmd.exe would pass a typed line on, and ends with the started
// program's exit status. Wine rebuilds a command line from its arguments,
// quoting those with blanks, so a tail with leading or trailing blanks can
// only be given this way. The variable is removed before the program starts.
//
// With TESSARIN_COMPARE_MODES set as well, it then says on its console
// whether the program left the console's input mode, output mode and
// attributes as they were before it started.
#include <windows.h>

#include <cstdio>

namespace {

struct ConsoleState {
  DWORD input = 0;
  DWORD output = 0;
  WORD attributes = 0;
};

ConsoleState StateNow() {
  ConsoleState state;
  GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &state.input);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  GetConsoleMode(output, &state.output);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(output, &info)) state.attributes = info.wAttributes;
  return state;
}

// Ctrl+C and Ctrl+Break go to every process on the console: they are the
// started program's to answer, and this one waits on for its status.
BOOL WINAPI LeaveToTheProgram(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

}  // namespace

int main() {
  SetConsoleCtrlHandler(LeaveToTheProgram, TRUE);
  constexpr const wchar_t* kVariable = L"TESSARIN_COMMAND_LINE";
  wchar_t line[32768];
  const DWORD length = GetEnvironmentVariableW(kVariable, line, sizeof line / sizeof *line);
  if (length == 0 || length >= sizeof line / sizeof *line) return 125;
  SetEnvironmentVariableW(kVariable, nullptr);
  const bool compare = GetEnvironmentVariableW(L"TESSARIN_COMPARE_MODES", nullptr, 0) != 0;
  SetEnvironmentVariableW(L"TESSARIN_COMPARE_MODES", nullptr);
  const ConsoleState before = StateNow();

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

  if (compare) {
    const ConsoleState after = StateNow();
    char report[160];
    const int size =
        std::snprintf(report, sizeof report,
                      "\r\nconsole modes %s: input %lx/%lx output %lx/%lx colours %x/%x\r\n",
                      before.input == after.input && before.output == after.output &&
                              before.attributes == after.attributes
                          ? "kept"
                          : "changed",
                      before.input, after.input, before.output, after.output, before.attributes,
                      after.attributes);
    DWORD written = 0;
    WriteConsoleA(GetStdHandle(STD_OUTPUT_HANDLE), report, static_cast<DWORD>(size), &written,
                  nullptr);
  }
  return static_cast<int>(status);
}
