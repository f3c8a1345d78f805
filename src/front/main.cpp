// The program's entry: the one place a Stop is caught.
#include <new>

#include "arith/stop.h"
#include "front/console.h"
#include "front/main_flow.h"

int main(int argc, char** argv) {
  tessarin::Console console;
  try {
    tessarin::RunProgram(console, argc, argv);
  } catch (const tessarin::Stop& stop) {
    console.ErrorStop(stop.message, stop.place);
  } catch (const std::bad_alloc&) {
    console.ErrorStop(tessarin::kOutOfStringSpace, tessarin::PlaceOf(__FILE__, __LINE__));
  }
}
