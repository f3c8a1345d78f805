// The process's terminal: raw mode entered and left, the window width, the
// signals that must leave the terminal as it was found, and writes that
// survive interruptions. The state is process-wide because signal handlers
// need it.
#pragma once

#include <string_view>

namespace tessarin::terminal {

// What woke the editor besides a key.
enum class Event { kNone, kResized, kResumed, kInterrupt };

// Standard input, output or error found closed is held by /dev/null opened
// for reading, so no descriptor the program opens later (the signal pipe, the
// terminal) takes its number: a closed input then reads as ended, and a closed
// output fails its first write.
void HoldStandardStreams();

// Installs the handlers, once: SIGTERM, SIGHUP, SIGQUIT and SIGINT restore
// the terminal, reset attributes and end the process by the signal's own
// default action (one found ignored stays ignored); SIGTSTP restores, stops,
// and re-enters raw mode on resume; SIGWINCH and the resume are reported
// through SignalFd. SIGPIPE is ignored.
void InstallSignalHandlers();
// SIGPIPE ignored, so that a write to a pipe whose reader has gone fails
// instead of killing the program: all a run without a terminal needs.
void IgnoreBrokenPipes();

// Writes all bytes, retrying after interruptions. False when the write
// failed (a closed pipe, a full disk).
bool WriteAll(int fd, std::string_view bytes);

// A write failed: the terminal is restored and the process ends with status
// 1, printing nothing more.
[[noreturn]] void FailOutput();

// Columns of the terminal on fd, or 0 when unknown.
int WindowWidth(int fd);

// Raw mode on the terminal `fd`: no echo, no line buffering, no signal keys,
// output processing kept. The modes found are saved the first time.
bool EnterRawMode(int fd);
// Back to the modes found; TCSADRAIN, so keys typed ahead are kept.
void RestoreModes();

// The fd attributes were sent to: a signal resets them there before the
// process ends. -1: nothing to reset.
void NoteAttributes(int fd);

// While true, SIGINT is reported through SignalFd instead of ending the
// process (reading a line in the terminal's own line mode).
void ReportInterrupts(bool report);

// Counts SIGWINCH: a change tells the printer to ask for the width again.
int ResizeCount();

// The read end of the self-pipe; readable when an Event is waiting.
int SignalFd();
Event TakeEvent();

// Restores the terminal and stops the process group as Ctrl+Z would; returns
// after the resume, in raw mode again.
void Suspend();

}  // namespace tessarin::terminal
