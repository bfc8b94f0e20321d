#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t allocationsOnThisThread = 0;

}  // namespace

// Counting replacements of the global allocation functions (the other forms forward to these).
// GCC takes a replacement delete that frees memory from the replacement new for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++allocationsOnThisThread;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace cairn::bench {

std::size_t AllocationsOnThisThread() { return allocationsOnThisThread; }

}  // namespace cairn::bench
