// The title screen every run starts with.
#pragma once

#include "front/console.h"

namespace tessarin {

inline constexpr std::string_view kTitle = "Tessarin 2.00";
inline constexpr std::string_view kSubtitle = "Exact conversion of whole numbers of any length";

// Prints the title where the cursor stands (nothing is cleared) and leaves
// the colours at light grey on black.
void ShowTitle(Console& console);

}  // namespace tessarin
