// The program's entry: the one place a Stop is caught.
#include <new>

#include "base/stop.h"
#include "convert/answer_check.h"
#include "front/console.h"
#include "front/descriptors.h"
#include "front/main_flow.h"

namespace {

// Runs the program; returns only when a conversion failed its check, after
// the console has been closed (colours reset, output flushed, the terminal's
// modes restored), so that the failure's line is the last thing written.
void Run(int argc, char** argv) {
  tessarin::Console console;
  tessarin::Stop stop{};
  try {
    tessarin::RunProgram(console, argc, argv);
  } catch (const tessarin::FailedCheck&) {
    return;
  } catch (const tessarin::Stop& raised) {
    stop = raised;
  } catch (const std::bad_alloc&) {
    stop = {tessarin::kOutOfStringSpace, tessarin::PlaceOf(__FILE__, __LINE__)};
  }
  // Outside the handler, so the exception is freed before the stop ends the
  // process: nothing is left allocated but what the run still holds.
  console.ErrorStop(stop.message, stop.place);
}

}  // namespace

int main(int argc, char** argv) {
  Run(argc, argv);
  tessarin::descriptors::WriteAll(
      tessarin::descriptors::Stream::kError,
      "tessarin: internal error: the conversion failed its check; no result was printed\n");
  return 70;  // EX_SOFTWARE
}
