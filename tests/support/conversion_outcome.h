// What a conversion gives, as one text to compare: the result, or "stop: "
// and the message of the stop it raised. For the tests and checks that hold
// the engine to the paper reference.
#pragma once

#include <string>

#include "base/stop.h"

namespace tessarin::oracle {

template <typename Convert>
std::string Outcome(Convert convert, const std::string& num, const std::string& base,
                    const std::string& toBase) {
  std::string result = "unset";
  try {
    convert(num, base, toBase, result);
  } catch (const Stop& stop) {
    return "stop: " + std::string(stop.message);
  }
  return result;
}

}  // namespace tessarin::oracle
