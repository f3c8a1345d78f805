// Shared by the Windows key reader and its tests: one console key event to
// the editor's key.
#pragma once

#include <windows.h>

#include <optional>

#include "front/keys.h"

namespace tessarin {

// The key a key-down event stands for, or nothing for a key release and for
// a modifier key pressed on its own. Ctrl+Z comes back as kSuspend; the
// reader turns it, with the Enter that follows, into kEndOfInput.
std::optional<KeyPress> KeyOf(const KEY_EVENT_RECORD& event);

}  // namespace tessarin
