/*
 * Replaces the global operator new and delete with versions over malloc and free that count
 * requests while a thread-local flag is on. CountedAllocations switches that flag and zeroes the
 * total, so it must be read on the thread that made it. Stretches don't nest: a second object on
 * the same thread restarts the total, and its end stops counting for the first.
 */
#include "support/AllocationCount.hpp"

#include <cstdlib>
#include <new>

namespace {
// Per thread, so what other threads do meanwhile (a worker composing music) never counts.
thread_local bool tCountingAllocations = false;
thread_local std::uint64_t tAllocationsCounted = 0;

void* CountedAllocate(std::size_t size) {
  if (tCountingAllocations) ++tAllocationsCounted;
  // malloc(0) may return null, which would look like a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* CountedAllocateAligned(std::size_t size, std::align_val_t align) {
  if (tCountingAllocations) ++tAllocationsCounted;
  const auto a = static_cast<std::size_t>(align);
  // Rounds up to a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 = 128. A size
  // of 0 stays 0 and takes one full alignment below.
  const std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace testing_support {
CountedAllocations::CountedAllocations() {
  tAllocationsCounted = 0;
  tCountingAllocations = true;
}
CountedAllocations::~CountedAllocations() { tCountingAllocations = false; }
std::uint64_t CountedAllocations::Count() const { return tAllocationsCounted; }
void CountedAllocations::Reset() { tAllocationsCounted = 0; }
}  // namespace testing_support

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
// Can't go through CountedAllocate, whose bad_alloc would end the program in a noexcept function;
// failure returns null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (tCountingAllocations) ++tAllocationsCounted;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (tCountingAllocations) ++tAllocationsCounted;
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return CountedAllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return CountedAllocateAligned(size, align);
}
// free takes blocks from malloc and aligned_alloc alike, so these forms can ignore size and
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
