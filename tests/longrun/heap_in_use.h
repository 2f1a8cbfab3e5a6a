// Bytes of heap the process holds in use right now: the sanitizer's count
// in a sanitizer build (its allocator replaces malloc's), malloc's otherwise.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define IQ_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IQ_TEST_ASAN 1
#endif
#endif

#ifdef IQ_TEST_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace iq::test {

inline std::size_t HeapInUse() {
#ifdef IQ_TEST_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

}  // namespace iq::test
