// The check that every conversion's answer passes before any of it is shown,
// independent of the word engine: the number read and the answer written are
// each reduced straight from their symbols modulo two fixed primes, and the
// residues compared. A wrong answer passes only if the error is a multiple of
// both primes, about one chance in 2^122 for an error that bears no relation
// to them; no base from 2 to 36 has a power below 40,000 that is 1
// modulo either prime, so a block of digits moved by any distance that a text
// can hold is seen too.
#pragma once

#include <cstdint>
#include <string_view>

namespace tessarin {

// What an answer that fails its check raises: no stop message, since the
// program must show nothing of the answer, and the entry ends with its own
// line and status.
struct FailedCheck {};

// A text's value modulo each prime.
struct Residues {
  std::uint64_t first = 0;   // modulo 2^61 - 31
  std::uint64_t second = 0;  // modulo 2^61 - 45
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
// base. Reads each text once, a machine word of symbols a step.
void CheckAnswer(std::string_view num, unsigned base, std::string_view answer, unsigned toBase);

}  // namespace tessarin
