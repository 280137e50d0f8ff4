// The test executable's own operator new, which can be made to fail: for the
// tests of what the game does when memory runs out.
#pragma once

#include <cstddef>

// From now on every allocation by operator new of fewer than `below` bytes
// throws std::bad_alloc, until allocations_succeed.
void allocations_fail(std::size_t below);
void allocations_succeed();
