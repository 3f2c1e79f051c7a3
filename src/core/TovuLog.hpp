#pragma once
// The framework's tagged, coloured log. Every line is the console's rich-text colour markup
// around "[tag] message". Errors always reach the engine's error log; plain and warning lines
// only show while the development switch (--verbose) is on, so callers can log freely.
#include <string>
#include <string_view>

namespace tovu {

class TovuLog {
 public:
  static constexpr std::string_view defaultColor = "gray";
  static constexpr std::string_view defaultWarningColor = "orange";
  static constexpr std::string_view defaultErrorColor = "red";

  static void Log(std::string_view system, std::string_view message);
  static void Log(std::string_view color, std::string_view system, std::string_view message);
  static void LogWarning(std::string_view system, std::string_view message);
  static void LogWarning(std::string_view color, std::string_view system, std::string_view message);
  static void LogError(std::string_view system, std::string_view message);
  static void LogError(std::string_view color, std::string_view system, std::string_view message);

  // "<color=" color ">[" system "] " message "</color>"
  static std::string Format(std::string_view color, std::string_view system,
                            std::string_view message);
};

}  // namespace tovu
