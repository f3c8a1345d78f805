// Shared by the Windows units only: the handle behind a stream, the console's
// attributes as the output found them, and the output modes' restoring.
#pragma once

#include <windows.h>

#include "front/descriptors.h"

namespace tessarin::descriptors {

HANDLE HandleOf(Stream stream);

// The attributes of the console screen buffer behind `stream` when it was
// first written to, or nothing (false) when it is no console.
bool FoundAttributes(Stream stream, WORD& attributes);

// The console screen buffers written to so far get back the output modes
// they were found in; the next write sets the program's modes again.
void RestoreOutputModes();

}  // namespace tessarin::descriptors
