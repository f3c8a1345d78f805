#include "base/stop.h"

#include <cstdlib>

namespace tessarin {

namespace {

StopHandler installed = nullptr;

}  // namespace

void SetStopHandler(StopHandler handler) {
  installed = handler;
}

StopHandler InstalledStopHandler() {
  return installed;
}

void RaiseStopAt(const Stop& stop) {
  if (installed != nullptr) installed(stop);
#if defined(__cpp_exceptions)
  if (installed == nullptr) throw stop;
#endif
  // A handler that returned, or nowhere to go.
  std::abort();
}

}  // namespace tessarin
