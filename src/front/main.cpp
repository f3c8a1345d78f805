// The program's entry: the one place a Stop is caught.
#include <new>

#include "base/stop.h"
#include "front/console.h"
#include "front/main_flow.h"

int main(int argc, char** argv) {
  tessarin::Console console;
  tessarin::Stop stop{};
  try {
    tessarin::RunProgram(console, argc, argv);
  } catch (const tessarin::Stop& raised) {
    stop = raised;
  } catch (const std::bad_alloc&) {
    stop = {tessarin::kOutOfStringSpace, tessarin::PlaceOf(__FILE__, __LINE__)};
  }
  // Outside the handler, so the exception is freed before the stop ends the
  // process: nothing is left allocated but what the run still holds.
  console.ErrorStop(stop.message, stop.place);
}
