#pragma once
// The benchmark binary replaces the global allocator with one that counts: a case reads the
// count before and after the code it measures.
//
// With VARDO_ALLOC_TRACE=1 in the environment the allocator also says where the allocations of
// the worst frame came from: a case hooks AllocationCountPerFrame into the frame statistics
// (which read it at the start and at the end of every frame), and the call stacks of the
// allocations between a start and its end are tallied in fixed tables (tallying allocates
// nothing). AllocationTraceReport names the frame with the most, its stacks by count.
#include <cstdint>
#include <string>

namespace bench {
// Allocations made by operator new (every form) in this process so far.
std::uint64_t AllocationCount();

// Whether VARDO_ALLOC_TRACE asks for call stacks.
bool AllocationTraceWanted();
// The same count, read by the frame statistics at each frame's start and end: with tracing
// wanted, each read closes a stretch (a frame, or the gap to the next one) and keeps the worst
// frame's stacks. Starts a fresh trace when the previous one was reported.
std::uint64_t AllocationCountPerFrame();
// The worst frame since the trace started ("frame 412 of 3000: 301 allocations" and its stacks,
// symbolised by addr2line where it is installed); empty without tracing. Ends the trace.
std::string AllocationTraceReport();
}  // namespace bench
