// Where no vector instructions are built for the symbols, the answer's check
// reads every eight of them in a word of its own.
#include "base/stop.h"
#include "convert/symbol_eights.h"

namespace tessarin {

bool HasEightsByVectors() {
  return false;
}

std::uint64_t ReadEightsByVectors(const char*, std::size_t, unsigned, bool, std::uint64_t*) {
  RaiseStop(kInternalError);  // never called where HasEightsByVectors() is false
}

std::uint64_t ReadBinaryByVectors(const char*, std::size_t, bool, std::uint64_t*) {
  RaiseStop(kInternalError);  // likewise
}

}  // namespace tessarin
