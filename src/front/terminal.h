// The process's terminal: the modes found at start and their restoring, the
// signals (or the console's control events) that must leave the terminal as
// it was found, and the window width with its resize events. One of the
// console's platform units. The state is process-wide because signal
// handlers need it.
#pragma once

#include "front/descriptors.h"

namespace tessarin::terminal {

// What woke the key reader besides a key.
enum class Event { kNone, kResized, kResumed, kInterrupt };

// A terminal that takes neither colours nor cursor movement (TERM unset or
// dumb), so its own line mode reads the answers.
bool IsDumb();

// Installs the handlers, once: a terminating signal restores the terminal,
// resets attributes and ends the process by the signal's own default action
// (one found ignored stays ignored); a suspension restores, stops, and takes
// the typing modes again on resume; resizes and the resume are reported as
// events. Writes fail as LetWritesFail says.
void WatchSignals();
// A write to a pipe whose reader has gone, or past the file-size limit (a
// quota), fails instead of ending the process, so that it is reported as a
// failed write. All a run without a terminal needs of WatchSignals.
void LetWritesFail();

// A write just failed: the terminal is restored, standard error says why in
// one line ("tessarin: cannot write the output: " and the reason), and the
// process ends with status 1.
[[noreturn]] void FailOutput();
// A read of the input just failed: the same, with the colours reset first
// ("tessarin: cannot read the input: " and the reason).
[[noreturn]] void FailInput();

// The colours reset where they were sent and the modes found at start, both
// without the heap (the reset waits half a second at most for a full
// terminal), and the process ends with `status`: for a stop that comes while
// another is being shown.
[[noreturn]] void EndAtOnce(int status);

// Columns of the terminal behind `stream`, or 0 when unknown.
int WindowWidth(descriptors::Stream stream);
// Counts resizes: a change tells the printer to ask for the width again.
int ResizeCount();
// The next event (a resize, a resume, an interrupt) that comes within
// `timeout_ms`, or kNone; keys typed meanwhile stay unread.
Event WaitForEvent(int timeoutMs);

// The stream attributes were sent to: a signal resets them there before the
// process ends. `changed` false: nothing to reset.
void NoteAttributes(descriptors::Stream stream, bool changed);

enum class Keys { kLineMode, kRaw };
enum class Interrupts { kEndTheProgram, kReported };

// While alive, the input's terminal hands over keys as asked: raw (each key as
// typed, no echo, no signal keys, output processing kept) or in its own line
// mode; and an interrupt is, when asked, reported as an event instead of
// ending the process. When it ends, the modes found at start come back (after
// the output drains, so keys typed ahead are kept); a stop, which ends the
// process without unwinding, leaves them through LeaveTypingModes.
class TypingModes {
 public:
  TypingModes(Keys keys, Interrupts interrupts);
  ~TypingModes();
  TypingModes(const TypingModes&) = delete;
  TypingModes& operator=(const TypingModes&) = delete;

  // False when raw mode was asked for and could not be had.
  bool raw() const { return raw_; }

 private:
  bool raw_ = false;
};

// Back to the modes found at start, if they were ever left.
void RestoreModes();
// What the end of every TypingModes does: the modes found at start, and an
// interrupt ending the program again.
void LeaveTypingModes();

// Restores the terminal and stops the process group as Ctrl+Z would; returns
// after the resume, in the typing modes again.
void Suspend();

}  // namespace tessarin::terminal
