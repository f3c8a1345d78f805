// Preloaded into the program's shared build: every allocation of
// TESSARIN_TEST_MALLOC_LIMIT bytes or more fails, as when the memory runs out.
#include <cstddef>
#include <cstdlib>

extern "C" void* __libc_malloc(std::size_t size);

extern "C" void* malloc(std::size_t size) {
  static long limit = -1;
  if (limit < 0) {
    const char* text = std::getenv("TESSARIN_TEST_MALLOC_LIMIT");
    limit = text != nullptr ? std::atol(text) : 0;
  }
  if (limit > 0 && size >= static_cast<std::size_t>(limit)) return nullptr;
  return __libc_malloc(size);
}
