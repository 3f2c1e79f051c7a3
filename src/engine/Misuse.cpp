#include "engine/Misuse.hpp"

#include <cstdlib>
#include <string>

#include "engine/Log.hpp"

namespace engine {
namespace {
std::string MisuseLine(const char* kind, CodePlace where, std::string_view what) {
  std::string line = kind;
  line += " in ";
  line += where.function;
  line += " (";
  line += where.file;
  line += ':';
  line += std::to_string(where.line);
  line += "): ";
  line += what;
  return line;
}
}  // namespace

void ReportMisuse(CodePlace where, std::string_view what) {
  Log::Error(MisuseLine("Misuse", where, what));
}

void AssertionFailed(CodePlace where, std::string_view what) {
  Log::Error(MisuseLine("Assertion failed", where, what));
  std::abort();
}

}  // namespace engine
