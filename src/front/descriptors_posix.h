// Shared by the POSIX units only: the file descriptor behind a stream.
#pragma once

#include "front/descriptors.h"

namespace tessarin::descriptors {

int FdOf(Stream stream);

}  // namespace tessarin::descriptors
