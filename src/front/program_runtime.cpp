// What the program takes in place of pieces of the C++ runtime library: the
// heap's operators, whose failure is the program's "Out of string space" stop
// instead of an exception; and, in the build without that library (the
// Debian package's, which then loads only the C library at start), the
// failures that the standard containers report, each a stop as well. Linked
// into the program alone: the tests and tools keep the library's own.
#include <cstdlib>
#include <new>
#include <string>

#include "base/stop.h"

namespace {

void* TryAllocate(std::size_t size) {
  return std::malloc(size == 0 ? 1 : size);
}

void* Allocate(std::size_t size) {
  if (void* memory = TryAllocate(size)) return memory;
  tessarin::RaiseStop(tessarin::kOutOfStringSpace);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}

void* operator new[](std::size_t size) {
  return Allocate(size);
}

// The forms that may fail return nothing instead, as the language asks.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return TryAllocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return TryAllocate(size);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete[](void* memory) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

#if !defined(__cpp_exceptions) && defined(__GLIBCXX__)
// The containers' headers call these where the library would throw: a size
// past what can be held is memory that cannot be had, the rest a fault.
// The library's checked build (_GLIBCXX_ASSERTIONS, which some distributions'
// build flags set) reports a failed check of its own the same way; and the
// character allocator, which the headers leave to the library, is made here
// for builds that do not inline it. A class's table of virtual functions
// names the ABI's hook for a pure one.
namespace std {

template class allocator<char>;

#if defined(_GLIBCXX_ASSERTIONS)
void __glibcxx_assert_fail(const char*, int, const char*, const char*) noexcept {
  tessarin::RaiseStop(tessarin::kInternalError);
}
#endif

void __throw_bad_alloc() {
  tessarin::RaiseStop(tessarin::kOutOfStringSpace);
}

void __throw_bad_array_new_length() {
  tessarin::RaiseStop(tessarin::kOutOfStringSpace);
}

void __throw_length_error(const char*) {
  tessarin::RaiseStop(tessarin::kOutOfStringSpace);
}

void __throw_logic_error(const char*) {
  tessarin::RaiseStop(tessarin::kInternalError);
}

void __throw_out_of_range_fmt(const char*, ...) {
  tessarin::RaiseStop(tessarin::kInternalError);
}

}  // namespace std

// A pure virtual function called, which only a fault can do.
extern "C" void __cxa_pure_virtual() {
  tessarin::RaiseStop(tessarin::kInternalError);
}
#endif
