/*
 * Replaces the global operator new so that it throws std::bad_alloc for requests below the byte
 * count set by allocations_fail; zero turns this off.
 */
#include "failing_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> failing_below{0};
}

void allocations_fail(std::size_t below) { failing_below = below; }
void allocations_succeed() { failing_below = 0; }

void* operator new(std::size_t size)
{
   if (size < failing_below)
      throw std::bad_alloc();
   // A zero-byte request asks malloc for one byte.
   if (void* p = std::malloc(size ? size : 1))
      return p;
   throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
