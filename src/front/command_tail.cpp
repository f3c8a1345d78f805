/*
 * Checks the raw tail's length before copying it, then drops leading blanks and upper-cases the
 * rest.
 */
#include "front/command_tail.h"

#include <algorithm>

#include "base/stop.h"
#include "convert/convert.h"

namespace tessarin {

std::string CommandTailOf(std::string_view typed) {
  CheckTextLength(typed.size());
  // With nothing but blanks the search gives npos, which min cuts to the whole size.
  typed.remove_prefix(std::min(typed.find_first_not_of(' '), typed.size()));
  return UpperCase(std::string(typed));
}

}  // namespace tessarin
