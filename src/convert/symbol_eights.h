// Eights of symbols to their values, thirty-two symbols a step, by the
// processor's vector instructions where it has them (AVX2 on x86-64); the
// answer's check uses it for the long runs of its texts. Nothing here is
// shared with the engine's own reading of the number.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessarin {

// Whether ReadEightsByVectors can run on this processor.
bool HasEightsByVectors();

// eights[i] = the value in base (2 to 36) of the symbols p[8 i..8 i + 8),
// the first the most significant, for i < 4 vectors; a digit or either
// case of letter. When strict, returns nonzero if any byte is not the
// upper-case symbol of a value below base, and 0 otherwise; else returns 0,
// every byte taken for a symbol.
std::uint64_t ReadEightsByVectors(const char* p, std::size_t vectors, unsigned base, bool strict,
                                  std::uint64_t* eights);

// chunks[i] = the value of the binary digits p[64 i..64 i + 64), the first
// the most significant, for i < count. When strict, returns nonzero if any
// byte is neither '0' nor '1'; else returns 0.
std::uint64_t ReadBinaryByVectors(const char* p, std::size_t count, bool strict,
                                  std::uint64_t* chunks);

}  // namespace tessarin
