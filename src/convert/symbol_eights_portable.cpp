// Where no vector instructions are built for the symbols, the answer's check
// reads every eight of them in a word of its own.
#include "base/stop.h"
#include "convert/symbol_eights.h"

namespace tessarin {

bool HasFoursByVectors() {
  return false;
}

std::uint64_t SumFoursByVectors(const char*, std::size_t, std::size_t, unsigned, std::size_t, bool,
                                const std::uint64_t*, std::uint64_t*) {
  RaiseStop(kInternalError);  // never called where HasFoursByVectors() is false
}

std::uint64_t SumEightsByVectors(const char*, std::size_t, std::size_t, unsigned, std::size_t,
                                 const std::uint64_t*, std::uint64_t*) {
  RaiseStop(kInternalError);  // likewise
}

std::uint64_t SumBinaryByVectors(const char*, std::size_t, std::size_t, std::size_t,
                                 const std::uint64_t*, std::uint64_t*) {
  RaiseStop(kInternalError);  // likewise
}

}  // namespace tessarin
