// Symbols to the answer's check's sums, thirty-two symbols a step, by the
// processor's vector instructions where it has them (AVX2 on x86-64).
// Nothing here is shared with the engine's own reading of the number.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessarin {

// A block of the check is 512 symbols, 128 fours of them, the first the
// most significant; weights[32 v + 8 k + 4 e + j], for v < 16, k < 4, e < 2
// and j < 4, is the weight modulo the k-th prime of the four 8 v + 2 j + e.
inline constexpr std::size_t kBlockSymbols = 512;
inline constexpr std::size_t kWeightsPerVector = 32;

// Whether SumFoursByVectors can run on this processor.
bool HasFoursByVectors();

// For each of blocks runs of 32 vectors symbols from p, b the run's place:
// sums[4 b + k] = the sum, over the fours of the run's symbols, of each
// four's value in base (2 to 36) times its weight modulo the k-th prime, the
// weights starting at weights for each run (vectors up to 16); each symbol a
// digit or either case of letter. When strict, returns nonzero if any byte
// is not the upper-case symbol of a value below base, and 0 otherwise; else
// returns 0.
std::uint64_t SumFoursByVectors(const char* p, std::size_t blocks, std::size_t vectors,
                                unsigned base, bool strict, const std::uint64_t* weights,
                                std::uint64_t* sums);

// SumFoursByVectors for a base up to 10, whose symbols are digits alone (the
// reader refuses any other in the number), each lane an eight of them:
// weights[16 v + 4 k + j] is the weight modulo the k-th prime of the eight
// 4 v + j of the run (v < 16, k < 4, j < 4). Each sum is below 1.4 10^19.
inline constexpr std::size_t kEightWeightsPerVector = 16;
std::uint64_t SumEightsByVectors(const char* p, std::size_t blocks, std::size_t vectors,
                                 unsigned base, bool strict, const std::uint64_t* weights,
                                 std::uint64_t* sums);

// SumFoursByVectors for binary digits, runs of groups of 128 symbols (groups
// up to 4), sixteen digits a lane: weights[32 g + 8 k + 4 e + j] is the weight
// modulo the k-th prime of the sixteen digits at 128 g + 16 h + 32 v, for
// v = (2 j + e) % 4 and h = (2 j + e) / 4. When strict, nonzero if any byte
// is neither '0' nor '1'.
std::uint64_t SumBinaryByVectors(const char* p, std::size_t blocks, std::size_t groups, bool strict,
                                 const std::uint64_t* weights, std::uint64_t* sums);

}  // namespace tessarin
