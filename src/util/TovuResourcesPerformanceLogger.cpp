/*
 * Logs how long resource loads and unloads take. Install hands LogLoad to the resource system as
 * its load timer and Uninstall clears it; UnloadAsset does its own timing around the call that
 * puts null under the name. Both log lines share FormatTimeSpan for the duration.
 */
#include "util/TovuResourcesPerformanceLogger.hpp"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/Resources.hpp"

namespace tovu {

void TovuResourcesPerformanceLogger::Install() { engine::Resources::SetLoadTimer(&LogLoad); }

void TovuResourcesPerformanceLogger::Uninstall() { engine::Resources::SetLoadTimer(nullptr); }

void TovuResourcesPerformanceLogger::LogLoad(std::string_view name, std::type_index type,
                                             std::chrono::steady_clock::duration elapsed) {
  engine::Log::Info("Load(" + std::string(name) + ", " + TypeText(type) + ") Time: " +
                    FormatTimeSpan(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed)));
}

void TovuResourcesPerformanceLogger::UnloadAsset(std::string_view name) {
  const auto start = std::chrono::steady_clock::now();
  engine::Resources::Put(name, nullptr);
  engine::Log::Info("UnloadAsset(" + std::string(name) +
                    ") Time: " + FormatTimeSpan(std::chrono::steady_clock::now() - start));
}

std::string TovuResourcesPerformanceLogger::FormatTimeSpan(std::chrono::nanoseconds elapsed) {
  // Dividing by 100 before negating keeps even the smallest count in range. 1.5 s is 15000000
  // ticks and prints "00:00:01.5000000"; 90061 s prints "1.01:01:01". Days and fraction are left
  // out when they are zero.
  const bool negative = elapsed.count() < 0;
  // Ticks of 100 ns, cut toward zero.
  const unsigned long long ticks =
      static_cast<unsigned long long>(negative ? -(elapsed.count() / 100) : elapsed.count() / 100);
  constexpr unsigned long long kTicksPerSecond = 10'000'000ULL;
  const unsigned long long seconds = ticks / kTicksPerSecond;
  const unsigned long long fraction = ticks % kTicksPerSecond;
  const unsigned long long days = seconds / 86400;
  char text[64];
  int at = std::snprintf(text, sizeof text, "%s", negative ? "-" : "");
  if (days > 0) at += std::snprintf(text + at, sizeof text - at, "%llu.", days);
  at += std::snprintf(text + at, sizeof text - at, "%02llu:%02llu:%02llu", (seconds / 3600) % 24,
                      (seconds / 60) % 60, seconds % 60);
  if (fraction != 0) std::snprintf(text + at, sizeof text - at, ".%07llu", fraction);
  return text;
}

std::string TovuResourcesPerformanceLogger::TypeText(std::type_index type) {
  int status = 0;
  // The demangled name is allocated with malloc, so it must be released with free. When demangling
  // fails, the raw type name is returned.
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace tovu
