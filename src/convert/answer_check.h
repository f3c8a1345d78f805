// The check that every conversion's answer passes before any of it is shown,
// independent of the word engine: the number read and the answer written are
// each reduced straight from their symbols modulo two fixed primes, and the
// residues compared. A wrong answer passes only if the error is a multiple of
// both, whose product is just under 2^62: about one chance in 4.6 10^18 for
// an error that bears no relation to them. A changed symbol always fails,
// since neither prime divides a base's power. Each prime q is safe (q = 2 r +
// 1, r prime, r near 2^30), so a base's powers modulo q repeat only after r or
// 2 r steps, unless base^2 is 1 modulo q, which no base from 2 to 36 is: a
// block of digits whose value is below q, moved by any distance that a text
// can hold, changes every residue. (A script outside the program checked the
// primes, r and the powers.)
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "convert/symbol_eights.h"

namespace tessarin {

// What an answer that fails its check raises: no stop message, since the
// program must show nothing of the answer, and the entry ends with its own
// line and status. The program's stop handler gets it as a Stop whose message
// is kCheckFailed; without a handler a FailedCheck is thrown.
struct FailedCheck {};
inline constexpr std::string_view kCheckFailed = "the conversion failed its check";

// kCheckPrimes (symbol_eights.h): the two primes, each below 2^31 so that
// a symbol group's value times a residue stays well inside a word, and the
// vector instructions' 32-bit products take it.

// A text's value modulo each prime.
struct Residues {
  std::array<std::uint64_t, kCheckPrimeCount> values{};
  friend bool operator==(const Residues&, const Residues&) = default;
};

// How the symbols are read: by the fastest means the processor has (vector
// instructions, where it has them), or eight at a time in a word, which any
// processor can; the tests hold the two to the same residues.
enum class SymbolReader { kFastest, kWords };

// The residues of num read as the reader reads it: symbols of base (2 to
// 36), either case, blanks between them skipped. The reader has refused any
// other character before this is called.
Residues ReduceNumber(std::string_view num, unsigned base,
                      SymbolReader reader = SymbolReader::kFastest);

// The residues of an answer as the program writes it: upper-case symbols of
// base only, and at least one. False for any other text; blanks are taken
// only when blanksAllowed (a decimal number passed on as it was typed).
bool ReduceAnswer(std::string_view answer, unsigned base, bool blanksAllowed, Residues& residues,
                  SymbolReader reader = SymbolReader::kFastest);

// Raises FailedCheck unless answer, in base toBase, has the value of num in
// base. Reads each text once, thirty-two symbols a step.
void CheckAnswer(std::string_view num, unsigned base, std::string_view answer, unsigned toBase);

}  // namespace tessarin
