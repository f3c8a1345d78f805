// A stand-in dialogue for the console's whole-program tests: the title, then
// answers read one after another and shown back in brackets, until "end".
// With TESSARIN_PID_FILE set it writes its process id there first, so a test
// can send it signals.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>

#include "base/stop.h"
#include "front/console.h"
#include "front/title.h"

namespace {

constexpr std::size_t kLongestShown = 1000;

void WritePid() {
  const char* pid_file = std::getenv("TESSARIN_PID_FILE");
  if (pid_file == nullptr) return;
  std::string part = std::string(pid_file) + ".part";
  if (std::FILE* file = std::fopen(part.c_str(), "w")) {
    std::fprintf(file, "%d\n", static_cast<int>(getpid()));
    std::fclose(file);
    std::rename(part.c_str(), pid_file);
  }
}

tessarin::Console* running = nullptr;

// As the program's entry does: a stop ends the process where it is raised,
// with whatever typing modes are alive then.
[[noreturn]] void EndAtStop(const tessarin::Stop& stop) {
  running->ErrorStop(stop.message, stop.place);
}

}  // namespace

int main() {
  tessarin::Console console;
  running = &console;
  tessarin::SetStopHandler(EndAtStop);
  try {
    WritePid();
    tessarin::ShowTitle(console);
    for (;;) {
      console.SetColor(tessarin::kLightGrey);
      console.PrintText("Number to convert : ");
      console.SetColor(tessarin::kLightBlue);
      const std::optional<std::string> read = console.ReadItem();
      console.SetColor(tessarin::kLightRed);
      if (!read) {
        console.PrintLine("<refused>");
        continue;
      }
      const std::string& item = *read;
      if (item.size() <= kLongestShown) {
        console.PrintLine("[" + item + "]");
      } else {
        console.PrintLine("<" + std::to_string(item.size()) + " characters>");
      }
      if (item == "end") console.EndProgram();
    }
  } catch (const std::bad_alloc&) {
    console.ErrorStop(tessarin::kOutOfStringSpace, tessarin::PlaceOf(__FILE__, __LINE__));
  }
}
