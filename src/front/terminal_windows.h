// Shared by the Windows units only: how the key reader learns of an
// interrupt that the console's control handler took.
#pragma once

#include <windows.h>

#include "front/terminal.h"

namespace tessarin::terminal {

// Set by the control handler when Ctrl+C or Ctrl+Break is reported rather
// than ending the program; null before WatchSignals.
HANDLE InterruptEvent();
// True once after an interrupt was reported: the event is taken.
bool TakeInterrupt();

}  // namespace tessarin::terminal
