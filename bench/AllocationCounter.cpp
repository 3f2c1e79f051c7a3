#include "AllocationCounter.hpp"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <vector>

namespace {
std::atomic<std::uint64_t> gBenchAllocations{0};

// ---- the trace: fixed tables, filled from inside operator new ----

constexpr int kTraceDepth = 10;       // return addresses kept per allocation
constexpr int kTraceSkip = 2;         // the tally and operator new themselves
constexpr std::size_t kStacks = 512;  // distinct stacks a frame can tell apart
constexpr std::size_t kShown = 12;    // stacks a report lists, the most frequent first

struct TracedStack {
  std::array<void*, kTraceDepth> pcs{};
  int depth = 0;
  std::uint64_t hash = 0;
  std::uint32_t count = 0;
  std::uint64_t bytes = 0;
};

template <std::size_t N>
struct Tally {
  std::array<TracedStack, N> stacks;
  std::size_t used = 0;
  std::uint64_t total = 0;
  std::uint64_t untold = 0;  // allocations beyond the table's room

  // The stack's entry, made when there is room; null when there is none.
  TracedStack* Find(std::uint64_t hash, void* const* pcs, int depth) {
    for (std::size_t i = 0; i < used; ++i)
      if (stacks[i].hash == hash) return &stacks[i];
    if (used == N) return nullptr;
    TracedStack& s = stacks[used++];
    std::copy(pcs, pcs + depth, s.pcs.begin());
    s.depth = depth;
    s.hash = hash;
    s.count = 0;
    s.bytes = 0;
    return &s;
  }
  void Add(TracedStack* s, std::uint64_t count, std::uint64_t bytes) {
    total += count;
    if (!s) {
      untold += count;
      return;
    }
    s->count += static_cast<std::uint32_t>(count);
    s->bytes += bytes;
  }
  void Clear() { used = total = untold = 0; }
};
using FrameTally = Tally<kStacks>;
using RunTally = Tally<kStacks * 4>;

struct Trace {
  std::atomic<bool> on{false};
  std::atomic_flag lock = ATOMIC_FLAG_INIT;
  bool reported = true;  // a report ends the trace; the next read starts a new one
  bool inFrame = false;  // reads alternate: a frame's start, then its end
  std::uint64_t frame = 0;
  std::uint64_t worstFrame = 0;
  std::uint64_t framesAllocating = 0;
  FrameTally current;
  FrameTally worst;
  RunTally all;  // every frame's stacks together
};

// Static storage, not the heap: operator new reaches it, during exit too.
Trace gTrace;
Trace& TheTrace() { return gTrace; }

thread_local bool tInTrace = false;

std::uint64_t HashOf(void* const* pcs, int n) {
  std::uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < n; ++i) {
    h ^= reinterpret_cast<std::uintptr_t>(pcs[i]);
    h *= 1099511628211ull;
  }
  return h;
}

void TallyAllocation(std::size_t size) {
  Trace& t = TheTrace();
  if (!t.on.load(std::memory_order_relaxed) || tInTrace) return;
  tInTrace = true;
  void* pcs[kTraceDepth + kTraceSkip];
  const int got = ::backtrace(pcs, kTraceDepth + kTraceSkip);
  const int depth = std::max(0, got - kTraceSkip);
  void* const* kept = pcs + std::min(got, kTraceSkip);
  const std::uint64_t hash = HashOf(kept, depth);
  while (t.lock.test_and_set(std::memory_order_acquire)) {
  }
  if (t.inFrame) t.current.Add(t.current.Find(hash, kept, depth), 1, size);
  t.lock.clear(std::memory_order_release);
  tInTrace = false;
}

void* BenchAllocate(std::size_t size) {
  gBenchAllocations.fetch_add(1, std::memory_order_relaxed);
  TallyAllocation(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* BenchAllocateAligned(std::size_t size, std::align_val_t align) {
  gBenchAllocations.fetch_add(1, std::memory_order_relaxed);
  TallyAllocation(size);
  const auto a = static_cast<std::size_t>(align);
  const std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}

void* BenchAllocateNoThrow(std::size_t size) noexcept {
  gBenchAllocations.fetch_add(1, std::memory_order_relaxed);
  TallyAllocation(size);
  return std::malloc(size ? size : 1);
}

// "function at file:line" for each address, from addr2line when it is there.
std::map<void*, std::string> Symbolise(const std::vector<void*>& pcs) {
  std::map<std::string, std::vector<void*>> byObject;
  std::map<void*, std::uintptr_t> offsets;
  std::map<void*, std::string> out;
  for (void* pc : pcs) {
    Dl_info info{};
    // A return address points past the call: look up the call itself.
    void* call = static_cast<char*>(pc) - 1;
    if (::dladdr(call, &info) && info.dli_fname) {
      offsets[pc] =
          reinterpret_cast<std::uintptr_t>(call) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
      byObject[info.dli_fname].push_back(pc);
    }
    char raw[32];
    std::snprintf(raw, sizeof raw, "%p", pc);
    out[pc] = raw;
  }
  for (auto& [object, list] : byObject) {
    std::string command = "addr2line -C -f -e '" + object + "'";
    for (void* pc : list) {
      char hex[32];
      std::snprintf(hex, sizeof hex, " 0x%llx", static_cast<unsigned long long>(offsets[pc]));
      command += hex;
    }
    command += " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) continue;
    char function[4096], where[4096];
    for (void* pc : list) {
      if (!std::fgets(function, sizeof function, pipe) || !std::fgets(where, sizeof where, pipe))
        break;
      function[std::strcspn(function, "\n")] = 0;
      where[std::strcspn(where, "\n")] = 0;
      const char* file = std::strrchr(where, '/');
      if (std::strcmp(function, "??") != 0)
        out[pc] = std::string(function) + "  " + (file ? file + 1 : where);
    }
    ::pclose(pipe);
  }
  return out;
}
}  // namespace

std::uint64_t bench::AllocationCount() { return gBenchAllocations.load(std::memory_order_relaxed); }

bool bench::AllocationTraceWanted() {
  static const bool wanted = [] {
    const char* v = std::getenv("VARDO_ALLOC_TRACE");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
  return wanted;
}

std::uint64_t bench::AllocationCountPerFrame() {
  if (!AllocationTraceWanted()) return AllocationCount();
  Trace& t = TheTrace();
  if (t.reported) {
    void* warm[4];
    ::backtrace(warm, 4);  // the first call loads the unwinder, which allocates
    while (t.lock.test_and_set(std::memory_order_acquire)) {
    }
    t.reported = false;
    t.inFrame = false;
    t.frame = 0;
    t.worstFrame = 0;
    t.framesAllocating = 0;
    t.current.Clear();
    t.worst.Clear();
    t.all.Clear();
    t.lock.clear(std::memory_order_release);
    t.on.store(true, std::memory_order_relaxed);
  }
  while (t.lock.test_and_set(std::memory_order_acquire)) {
  }
  if (t.inFrame) {
    if (t.current.total > 0) ++t.framesAllocating;
    for (std::size_t i = 0; i < t.current.used; ++i) {
      TracedStack& s = t.current.stacks[i];
      t.all.Add(t.all.Find(s.hash, s.pcs.data(), s.depth), s.count, s.bytes);
    }
    if (t.current.untold) t.all.Add(nullptr, t.current.untold, 0);
    if (t.current.total > t.worst.total) {
      std::copy(t.current.stacks.begin(), t.current.stacks.begin() + t.current.used,
                t.worst.stacks.begin());
      t.worst.used = t.current.used;
      t.worst.total = t.current.total;
      t.worst.untold = t.current.untold;
      t.worstFrame = t.frame;
    }
    ++t.frame;
  }
  t.current.Clear();
  t.inFrame = !t.inFrame;
  t.lock.clear(std::memory_order_release);
  return AllocationCount();
}

namespace {
// The most frequent stacks of a table, symbolised, one line a return address.
template <std::size_t N>
std::string DescribeStacks(const Tally<N>& tally) {
  std::vector<TracedStack> stacks(tally.stacks.begin(),
                                  tally.stacks.begin() + static_cast<std::ptrdiff_t>(tally.used));
  std::sort(stacks.begin(), stacks.end(),
            [](const TracedStack& a, const TracedStack& b) { return a.count > b.count; });
  if (stacks.size() > kShown) stacks.resize(kShown);
  std::vector<void*> pcs;
  for (const auto& s : stacks) pcs.insert(pcs.end(), s.pcs.begin(), s.pcs.begin() + s.depth);
  const auto names = Symbolise(pcs);
  std::string out;
  for (const auto& s : stacks) {
    out += "  " + std::to_string(s.count) + " x, " + std::to_string(s.bytes) + " bytes:\n";
    for (int i = 0; i < s.depth; ++i)
      out += "      " + names.at(s.pcs[static_cast<std::size_t>(i)]) + "\n";
  }
  if (tally.untold) out += "  " + std::to_string(tally.untold) + " more past the table\n";
  return out;
}
}  // namespace

std::string bench::AllocationTraceReport() {
  Trace& t = TheTrace();
  if (!AllocationTraceWanted() || t.reported) return {};
  t.on.store(false, std::memory_order_relaxed);
  t.reported = true;
  std::string out = "allocation trace: " + std::to_string(t.framesAllocating) + " of " +
                    std::to_string(t.frame) + " frames allocate, " + std::to_string(t.all.total) +
                    " allocations in all\nworst frame: " + std::to_string(t.worstFrame) + ", " +
                    std::to_string(t.worst.total) + " allocations\n";
  out += DescribeStacks(t.worst);
  out += "every frame together:\n";
  out += DescribeStacks(t.all);
  return out;
}

void* operator new(std::size_t size) { return BenchAllocate(size); }
void* operator new[](std::size_t size) { return BenchAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return BenchAllocateNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return BenchAllocateNoThrow(size);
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
