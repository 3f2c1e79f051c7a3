/*
 * Replaces the program's global operator new and delete so that plain, array, nothrow and aligned
 * requests handled here each add one to a shared atomic counter, which AllocationCount reads.
 * Memory comes from malloc or aligned_alloc, so the delete forms can all hand it to free. The
 * count never falls: frees leave it alone, and a request that fails is still counted because the
 * add comes first.
 */
#include "AllocationCounter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> gBenchAllocations{0};

void* BenchAllocate(std::size_t size) {
  gBenchAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* BenchAllocateAligned(std::size_t size, std::align_val_t align) {
  gBenchAllocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  // Rounds up to a multiple of the alignment for aligned_alloc: 40 bytes at alignment 32 give 71 /
  // 32 * 32 = 64. Size zero stays zero, so the next line asks for one whole alignment unit.
  const std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}
}  // namespace

std::uint64_t bench::AllocationCount() { return gBenchAllocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) { return BenchAllocate(size); }
void* operator new[](std::size_t size) { return BenchAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  gBenchAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  gBenchAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return BenchAllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return BenchAllocateAligned(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
