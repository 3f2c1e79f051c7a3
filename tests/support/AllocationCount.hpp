#pragma once
// The test binary replaces the global allocator with one that counts what the thread that asks
// allocates, between the start and the end of a counted stretch. Counted, never timed.
#include <cstdint>

namespace testing_support {

class CountedAllocations {
 public:
  CountedAllocations();  // counting starts on this thread
  ~CountedAllocations();
  CountedAllocations(const CountedAllocations&) = delete;
  CountedAllocations& operator=(const CountedAllocations&) = delete;
  // Allocations this thread made since the start (or the last Reset).
  std::uint64_t Count() const;
  void Reset();
};

}  // namespace testing_support
