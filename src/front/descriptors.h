// The process's standard streams and the terminal opened on its own: whether
// each is a terminal, reading and writing them. One of the console's platform
// units; the rest of the console names streams, never descriptors.
#pragma once

#include <cstddef>
#include <string_view>

namespace tessarin::descriptors {

// kEcho is the terminal the keys come from, opened on its own (see OpenEcho).
enum class Stream { kInput, kOutput, kError, kEcho };

// A standard stream found closed is held by a null device opened for reading,
// so that nothing the program opens later takes its place: a closed input
// then reads as ended, and a closed output fails its first write.
void HoldStandardStreams();

bool IsTerminal(Stream stream);

// Opens the input's terminal for writing the echo when the output goes
// elsewhere; if it cannot be opened, kEcho writes to the input's own handle.
void OpenEcho();

// Up to `size` bytes into `into`, retried after interruptions; `got` is 0 at
// the end of input. False when the read failed (a directory, an I/O error),
// with the reason left for terminal::FailInput.
bool ReadSome(Stream stream, char* into, std::size_t size, std::size_t& got);

// Writes all bytes, retrying after interruptions. False when the write
// failed (a closed pipe, a full disk).
bool WriteAll(Stream stream, std::string_view bytes);

}  // namespace tessarin::descriptors
