#pragma once
// Times the engine's resource calls and writes one line per call to the information log, with
// the time as days.hh:mm:ss.fffffff ("00:00:00.0012345"; the days only when there are any, the
// fraction only when it is not zero). Nothing is timed until Install() (the --resource-timings
// switch); what each call returns is unchanged.
#include <chrono>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"

namespace tovu {

class TovuResourcesPerformanceLogger {
 public:
  // The start-up hook does nothing: only a configuration that asks installs the timing.
  static void SubsystemRegistration() {}
  static void Install();
  static void Uninstall();

  // "Load(TovuGameSettings, tovu::TovuGameSettingsSo) Time: 00:00:00.0001234"
  static void LogLoad(std::string_view name, std::type_index type,
                      std::chrono::steady_clock::duration elapsed);

  // The same timing around the engine's search of every object of a type.
  template <class T>
  static std::vector<T*> FindObjectsOfTypeAll() {
    const auto start = std::chrono::steady_clock::now();
    std::vector<T*> found = engine::Engine::Get().FindObjectsOfType<T>(true);
    engine::Log::Info("FindObjectsOfTypeAll(" + TypeText(typeid(T)) +
                      ") Time: " + FormatTimeSpan(std::chrono::steady_clock::now() - start));
    return found;
  }
  // Forgets a loaded asset, timed.
  static void UnloadAsset(std::string_view name);

  // The platform's constant time-span form, to 100 ns.
  static std::string FormatTimeSpan(std::chrono::nanoseconds elapsed);
  static std::string TypeText(std::type_index type);
};

}  // namespace tovu
