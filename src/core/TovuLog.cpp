/*
 * Turns a tag and a message into one marked-up line and hands it to the engine's log. The
 * overloads without a colour only add the level's default one and forward; the coloured ones do
 * the work, and those for plain and warning lines test Verbose before Format builds a string.
 */
#include "core/TovuLog.hpp"

#include "engine/Log.hpp"

namespace tovu {

std::string TovuLog::Format(std::string_view color, std::string_view system,
                            std::string_view message) {
  std::string line;
  // The fixed markup is 7 + 2 + 2 + 8 = 19 characters, so with 20 spare the appends below need no
  // second allocation.
  line.reserve(color.size() + system.size() + message.size() + 20);
  line.append("<color=").append(color).append(">[").append(system).append("] ");
  line.append(message).append("</color>");
  return line;
}

void TovuLog::Log(std::string_view system, std::string_view message) {
  Log(defaultColor, system, message);
}

void TovuLog::Log(std::string_view color, std::string_view system, std::string_view message) {
  // Quiet builds skip even the formatting: these lines are called every frame in places.
  if (!engine::Log::Verbose()) return;
  engine::Log::Info(Format(color, system, message));
}

void TovuLog::LogWarning(std::string_view system, std::string_view message) {
  LogWarning(defaultWarningColor, system, message);
}

void TovuLog::LogWarning(std::string_view color, std::string_view system,
                         std::string_view message) {
  if (!engine::Log::Verbose()) return;
  engine::Log::Warning(Format(color, system, message));
}

void TovuLog::LogError(std::string_view system, std::string_view message) {
  LogError(defaultErrorColor, system, message);
}

void TovuLog::LogError(std::string_view color, std::string_view system, std::string_view message) {
  engine::Log::Error(Format(color, system, message));
}

}  // namespace tovu
