#include "engine/Misuse.hpp"

#include <cstdlib>
#include <string>

#include "engine/Log.hpp"

namespace engine {
namespace {
std::string MisuseWhere(const char* kind, std::source_location where, std::string_view what) {
  std::string line = kind;
  line += " in ";
  line += where.function_name();
  line += " (";
  line += where.file_name();
  line += ':';
  line += std::to_string(where.line());
  line += "): ";
  line += what;
  return line;
}
}  // namespace

void ReportMisuse(std::source_location where, std::string_view what) {
  Log::Error(MisuseWhere("Misuse", where, what));
}

void AssertionFailed(std::source_location where, std::string_view what) {
  Log::Error(MisuseWhere("Assertion failed", where, what));
  std::abort();
}

}  // namespace engine
