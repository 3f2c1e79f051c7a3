#pragma once
// Starts the mobile-services library behind the splash, in the loader's first group.
#include <string_view>

namespace tovu {

class TovuMobile {
 public:
  // Start-up hook: logs; the composition root adds Initialize to the first-priority list.
  static void SubsystemRegistration();
  // The loader's entry: initialises the library's runtime.
  static void Initialize();
  static void Log(std::string_view message);
};

}  // namespace tovu
