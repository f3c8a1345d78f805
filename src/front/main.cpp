// The program's entry: it opens the console, sets how a stop ends the run,
// and runs the dialogue, which ends the process itself.
#include <algorithm>
#include <array>
#include <cstdlib>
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
    // Before the console is open (the memory ran out at start): a plain line.
    std::array<char, 96> line{};
    const std::string_view prefix = "tessarin: ";
    const std::size_t size = std::min(stop.message.size(), line.size() - prefix.size() - 1);
    prefix.copy(line.data(), prefix.size());
    stop.message.copy(line.data() + prefix.size(), size);
    line[prefix.size() + size] = '\n';
    tessarin::descriptors::WriteAll(tessarin::descriptors::Stream::kError,
                                    std::string_view(line.data(), prefix.size() + size + 1));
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
