// The standard streams on Windows. A console is drawn on with the console's
// own functions (ConsoleScreen): the colours as its attributes, the cursor
// moved by its coordinates. Anything else (a file, a pipe) is written
// plainly, each line end as CR LF, as the platform's text files have them.
#include "front/descriptors_windows.h"

#include <optional>
#include <string>

#include "front/console_screen_windows.h"

namespace tessarin::descriptors {

namespace {

constexpr Stream kStreams[] = {Stream::kInput, Stream::kOutput, Stream::kError, Stream::kEcho};

// What was found on each stream's console the first time it was written,
// and whether the program's output modes are in force there now.
struct Found {
  bool probed = false;
  DWORD mode = 0;
  WORD attributes = 0;
  bool modesSet = false;
  std::optional<ConsoleScreen> screen;  // only on a console
};

HANDLE echo_handle = INVALID_HANDLE_VALUE;  // CONOUT$, once opened
Found found[4];

Found& FoundOf(Stream stream) {
  return found[static_cast<int>(stream)];
}

DWORD StdHandleOf(Stream stream) {
  switch (stream) {
    case Stream::kInput:
      return STD_INPUT_HANDLE;
    case Stream::kOutput:
      return STD_OUTPUT_HANDLE;
    case Stream::kError:
    case Stream::kEcho:
      break;
  }
  return STD_ERROR_HANDLE;
}

// Before a write: the first time, whether the stream is a console, with its
// mode and attributes; then, on a console, the output processing that line
// ends and the bell need, and wrapping at the last column.
Found& Prepared(Stream stream) {
  Found& entry = FoundOf(stream);
  const HANDLE handle = HandleOf(stream);
  if (!entry.probed) {
    entry.probed = true;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleMode(handle, &entry.mode) && GetConsoleScreenBufferInfo(handle, &info)) {
      entry.attributes = info.wAttributes;
      entry.screen.emplace(handle, info.wAttributes);
    }
  }
  if (entry.screen && !entry.modesSet) {
    entry.modesSet = true;
    const DWORD wanted = entry.mode | ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT;
    if (wanted != entry.mode) SetConsoleMode(handle, wanted);
  }
  return entry;
}

bool WriteFileBytes(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD size = bytes.size() > 65536 ? 65536 : static_cast<DWORD>(bytes.size());
    if (!WriteFile(handle, bytes.data(), size, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

std::string WithCarriageReturns(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

HANDLE HandleOf(Stream stream) {
  if (stream == Stream::kEcho && echo_handle != INVALID_HANDLE_VALUE) return echo_handle;
  return GetStdHandle(StdHandleOf(stream));
}

bool FoundAttributes(Stream stream, WORD& attributes) {
  const Found& entry = FoundOf(stream);
  if (!entry.screen) return false;
  attributes = entry.attributes;
  return true;
}

void RestoreOutputModes() {
  for (Stream stream : kStreams) {
    Found& entry = FoundOf(stream);
    if (!entry.modesSet) continue;
    SetConsoleMode(HandleOf(stream), entry.mode);
    entry.modesSet = false;
  }
}

void HoldStandardStreams() {
  for (Stream stream : {Stream::kInput, Stream::kOutput, Stream::kError}) {
    const HANDLE handle = GetStdHandle(StdHandleOf(stream));
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
    const HANDLE held = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (held != INVALID_HANDLE_VALUE) SetStdHandle(StdHandleOf(stream), held);
  }
}

bool IsTerminal(Stream stream) {
  DWORD mode = 0;
  return GetConsoleMode(HandleOf(stream), &mode) != 0;
}

void OpenEcho() {
  if (echo_handle != INVALID_HANDLE_VALUE) return;
  echo_handle = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

bool ReadSome(Stream stream, char* into, std::size_t size, std::size_t& got) {
  DWORD readNow = 0;
  const DWORD asked = size > 65536 ? 65536 : static_cast<DWORD>(size);
  got = 0;
  if (ReadFile(HandleOf(stream), into, asked, &readNow, nullptr)) {
    got = readNow;
    return true;
  }
  // A pipe whose writer has gone is the end of its input, not a failure.
  const DWORD error = GetLastError();
  return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF;
}

bool WriteAll(Stream stream, std::string_view bytes) {
  Found& entry = Prepared(stream);
  if (entry.screen) return entry.screen->Write(bytes);
  return WriteFileBytes(HandleOf(stream), WithCarriageReturns(bytes));
}

}  // namespace tessarin::descriptors
