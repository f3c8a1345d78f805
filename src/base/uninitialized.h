// Arrays whose elements are left uninitialised, for buffers that are written
// before they are read. libc++ 14 has no std::make_unique_for_overwrite; the
// plain new[] it stands for default-initialises just the same.
#pragma once

#include <cstddef>
#include <memory>
#include <version>

namespace tessarin {

template <typename T>
std::unique_ptr<T[]> MakeUninitializedArray(std::size_t count) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
  return std::make_unique_for_overwrite<T[]>(count);
#else
  return std::unique_ptr<T[]>(new T[count]);
#endif
}

}  // namespace tessarin
