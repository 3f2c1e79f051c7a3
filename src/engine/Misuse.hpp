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
#include <string_view>

namespace engine {

// Where a check sits in the code. Filled in by the macros below (std::source_location is not
// there for every compiler the checks are built with).
struct CodePlace {
  const char* function;
  const char* file;
  int line;
};

// Logs "Misuse in FUNCTION (FILE:LINE): WHAT" as an error line.
void ReportMisuse(CodePlace where, std::string_view what);
// Logs "Assertion failed in FUNCTION (FILE:LINE): WHAT" as an error line and aborts.
[[noreturn]] void AssertionFailed(CodePlace where, std::string_view what);

}  // namespace engine

#define VARDO_CODE_PLACE \
  ::engine::CodePlace { __PRETTY_FUNCTION__, __FILE__, __LINE__ }

// Returns from the calling function (with the value given after the message, if any) when the
// condition does not hold, after the misuse line.
#define VARDO_CHECK(cond, what, ...)                    \
  do {                                                  \
    if (!(cond)) {                                      \
      ::engine::ReportMisuse(VARDO_CODE_PLACE, (what)); \
      return __VA_ARGS__;                               \
    }                                                   \
  } while (false)

#if VARDO_DEBUG_BUILD
#define VARDO_ASSERT(cond, what)                                      \
  do {                                                                \
    if (!(cond)) ::engine::AssertionFailed(VARDO_CODE_PLACE, (what)); \
  } while (false)
#else
#define VARDO_ASSERT(cond, what) \
  do {                           \
  } while (false)
#endif
