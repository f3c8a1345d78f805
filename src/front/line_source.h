// Redirected input cut into lines: the bytes of any source, split at line
// feeds, with the text limit kept while a line is gathered, so an endless line
// costs no more memory than the limit. Kept apart from the console's file
// descriptors, so that it can be driven from memory.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace tessarin {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes into `into`; 0 only at the end of input. A failed
  // read does not return here.
  virtual std::size_t Read(char* into, std::size_t size) = 0;
};

class LineSource {
 public:
  explicit LineSource(ByteSource& source) : source_(source) {}

  // The next line, without its line feed and without a carriage return just
  // before it; every other byte, NUL included, is part of the line, and the
  // input's end ends a last line that has no line feed. Raises "Illegal
  // function call" as soon as a line passes kMaxText characters (kMaxText + 1
  // before a line feed, for the carriage return), and "Input past end of
  // file" when the input ends before the first byte of a line.
  std::string NextLine();

 private:
  ByteSource& source_;
  std::unique_ptr<char[]> buffer_;  // bytes read ahead are buffer_[at_, end_)
  std::size_t at_ = 0;
  std::size_t end_ = 0;
};

}  // namespace tessarin
