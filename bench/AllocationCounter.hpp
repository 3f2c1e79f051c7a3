#pragma once
// The benchmark binary replaces the global allocator with one that counts: a case reads the
// count before and after the code it measures.
#include <cstdint>

namespace bench {
// Allocations made by operator new (every form) in this process so far.
std::uint64_t AllocationCount();
}  // namespace bench
