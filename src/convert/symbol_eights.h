// Symbols to the answer's check's sums, thirty-two symbols a step, by the
// processor's vector instructions where it has them (AVX2 on x86-64).
// Nothing here is shared with the engine's own reading of the number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tessarin {

// The check's two primes, which answer_check.h describes.
inline constexpr std::size_t kCheckPrimeCount = 2;
inline constexpr std::array<std::uint64_t, kCheckPrimeCount> kCheckPrimes = {
    (std::uint64_t{1} << 31) - 69, (std::uint64_t{1} << 31) - 525};

// A block of the check is 512 symbols, 128 fours of them, the first the
// most significant; weights[16 v + 8 k + 4 e + j], for v < 16, k < 2, e < 2
// and j < 4, is the weight modulo the k-th prime of the four 8 v + 2 j + e.
inline constexpr std::size_t kBlockSymbols = 512;
inline constexpr std::size_t kWeightsPerVector = 8 * kCheckPrimeCount;

// Whether SumFoursByVectors can run on this processor.
bool HasFoursByVectors();

// Each of the sums below reads its text from p, the first block's first
// step after pad '0's that are not in the text (fewer than a step): 32 bytes
// at p must be readable when pad is not 0.

// For each of blocks runs of 32 vectors symbols from p, b the run's place:
// sums[2 b + k] = the sum, over the fours of the run's symbols, of each
// four's value in base (2 to 36) times its weight modulo the k-th prime, the
// weights starting at weights for each run (vectors up to 16); each symbol a
// digit or either case of letter. When strict, returns nonzero if any byte
// is not the upper-case symbol of a value below base; else nonzero if any
// byte is a blank (the reader has checked the number's other bytes).
std::uint64_t SumFoursByVectors(const char* p, std::size_t blocks, std::size_t vectors,
                                unsigned base, std::size_t pad, bool strict,
                                const std::uint64_t* weights, std::uint64_t* sums);

// SumFoursByVectors for a base up to 10, whose symbols are digits alone (the
// reader refuses any other in the number), in blocks of their own of 2048
// and steps of 64 symbols (steps up to 32), each lane an eight of them:
// weights[16 s + 8 k + 4 o + m] is the weight modulo the k-th prime of the
// eight 4 (m % 2) + 2 (m / 2) + o of the step s (o < 2, m < 4). Each sum is
// below 2^46. Returns nonzero if any byte is not a digit below the base (a
// blank, in the number).
inline constexpr std::size_t kEightBlockSymbols = 2048;
inline constexpr std::size_t kEightStepSymbols = 64;
inline constexpr std::size_t kEightWeightsPerStep = 8 * kCheckPrimeCount;
std::uint64_t SumEightsByVectors(const char* p, std::size_t blocks, std::size_t steps,
                                 unsigned base, std::size_t pad, const std::uint64_t* weights,
                                 std::uint64_t* sums);

// SumFoursByVectors for binary digits, in blocks of their own of 4096 and
// runs of groups of 128 (groups up to 32), sixteen digits a lane:
// weights[16 g + 8 k + 4 e + m] is the weight modulo the k-th prime of the
// sixteen 4 (m % 2) + 2 e + m / 2 of the group g (e < 2, m < 4). Returns
// nonzero if any byte is neither '0' nor '1' (a blank, in the number).
inline constexpr std::size_t kBinaryBlockSymbols = 4096;
inline constexpr std::size_t kBinaryGroupSymbols = 128;
inline constexpr std::size_t kBinaryWeightsPerGroup = 8 * kCheckPrimeCount;
std::uint64_t SumBinaryByVectors(const char* p, std::size_t blocks, std::size_t groups,
                                 std::size_t pad, const std::uint64_t* weights,
                                 std::uint64_t* sums);

}  // namespace tessarin
