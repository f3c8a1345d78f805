// Terminal bytes to editing keys, decoded from one table of sequences so that
// a new binding is one line.
#pragma once

#include <cstddef>
#include <string_view>

#include "front/keys.h"

namespace tessarin {

struct DecodedKey {
  KeyPress press;
  std::size_t length = 0;  // bytes used; 0 when more bytes are needed
};

// Decodes the first key in `bytes` (not empty). When the bytes may be the
// start of a longer sequence, length is 0 unless `complete` says no more
// bytes are coming (the short wait after an Esc has passed): then a lone Esc
// is the Esc key and a cut-off sequence an unknown key.
DecodedKey DecodeKey(std::string_view bytes, bool complete);

}  // namespace tessarin
