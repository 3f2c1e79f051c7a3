#pragma once
// Two ways a wrong call is caught.
//
// A misuse is a caller's mistake the engine survives: a parent that would make a loop, an object
// destroyed twice, a scene or template name nobody registered. VARDO_CHECK writes one error line
// (function, file, line, what was wrong) through the engine's log and returns from the calling
// function, so the call does nothing and the frame goes on. A headless run exits non-zero on that
// line, so the bot and the end-to-end tests catch it.
//
// An assertion is the engine's own promise about its state (its lists hold no dangling or
// doubled entry). VARDO_ASSERT checks it in the debug and sanitizer builds only, and a broken one
// logs the same way and stops the process: there is no sane way on from a broken list.
#include <source_location>
#include <string_view>

namespace engine {

// Logs "Misuse in FUNCTION (FILE:LINE): WHAT" as an error line.
void ReportMisuse(std::source_location where, std::string_view what);
// Logs "Assertion failed in FUNCTION (FILE:LINE): WHAT" as an error line and aborts.
[[noreturn]] void AssertionFailed(std::source_location where, std::string_view what);

}  // namespace engine

// Returns from the calling function (with the value given after the message, if any) when the
// condition does not hold, after the misuse line.
#define VARDO_CHECK(cond, what, ...)                                   \
  do {                                                                 \
    if (!(cond)) {                                                     \
      ::engine::ReportMisuse(std::source_location::current(), (what)); \
      return __VA_ARGS__;                                              \
    }                                                                  \
  } while (false)

#if VARDO_DEBUG_BUILD
#define VARDO_ASSERT(cond, what)                                                     \
  do {                                                                               \
    if (!(cond)) ::engine::AssertionFailed(std::source_location::current(), (what)); \
  } while (false)
#else
#define VARDO_ASSERT(cond, what) \
  do {                           \
  } while (false)
#endif
