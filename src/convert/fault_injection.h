// A fault put into the answer on purpose, in a build for testing the check
// only: with TESSARIN_INJECT_FAULT=1 in the environment, one symbol of the
// engine's answer is changed before the answer is checked. The program that
// is installed or packaged is never built with it.
#pragma once

#include <string>

namespace tessarin {

// Whether this build can inject the fault at all.
#if defined(TESSARIN_FAULT_INJECTION)
inline constexpr bool kFaultInjection = true;
#else
inline constexpr bool kFaultInjection = false;
#endif

// When the environment asks for it: the symbol nearest the middle of answer
// (a blank is not a symbol) becomes the next symbol of base, 0 after the
// last, so that the answer's value is no longer the number's.
void InjectFault(std::string& answer, unsigned base);

}  // namespace tessarin
