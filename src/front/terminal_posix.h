// Shared by the POSIX units only: the self-pipe that the signal handlers
// report their events through.
#pragma once

#include "front/terminal.h"

namespace tessarin::terminal {

// The read end of the self-pipe, readable when an Event is waiting; -1 when
// no handlers were installed.
int SignalFd();
Event TakeEvent();

}  // namespace tessarin::terminal
