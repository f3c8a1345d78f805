// The program's entry: it opens the console, sets how a stop ends the run,
// and runs the dialogue, which ends the process itself.
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "base/stop.h"
#include "convert/answer_check.h"
#include "front/console.h"
#include "front/descriptors.h"
#include "front/main_flow.h"
#include "front/terminal.h"

namespace {

tessarin::Console* running = nullptr;

// Every stop ends the process where it was raised: with the console's error
// stop, or, for an answer that failed its check, with one line on standard
// error after the console is closed, so that nothing of the answer is shown.
[[noreturn]] void EndAtStop(const tessarin::Stop& stop) {
  static bool stopping = false;
  if (stopping) {
    // A second stop while the first is shown: the memory ran out again.
    tessarin::terminal::EndAtOnce(1);
  }
  stopping = true;
  if (running == nullptr) {
    // Before the console is open (the memory ran out at start): a plain
    // line, in pieces that need no heap.
    using tessarin::descriptors::Stream;
    for (std::string_view piece :
         {std::string_view("tessarin: "), stop.message, std::string_view("\n")}) {
      tessarin::descriptors::WriteAll(Stream::kError, piece);
    }
    std::exit(1);
  }
  if (stop.message == tessarin::kCheckFailed) {
    running->EndWithError(
        "tessarin: internal error: the conversion failed its check; no result was printed\n",
        70);  // EX_SOFTWARE
  }
  running->ErrorStop(stop.message, stop.place);
}

}  // namespace

int main(int argc, char** argv) {
  tessarin::SetStopHandler(EndAtStop);
  tessarin::Console console;
  running = &console;
  tessarin::RunProgram(console, argc, argv);
}
