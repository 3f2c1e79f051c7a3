#pragma once
// Writes a recording while the run goes: every pointer and key event the input system
// applies (from the window or injected by the bot), each clock reading that a replay could
// not work out from the frame length, and at the end the last frame.
#include <filesystem>
#include <fstream>

#include "bot/InputRecording.hpp"
#include "engine/Engine.hpp"
#include "engine/input/InputSystem.hpp"

namespace bot {

class RecordingClock;

class InputRecorder : public engine::EngineSystem {
 public:
  // Creates or truncates the file; false (and an error line) when it cannot be written.
  bool Open(const std::filesystem::path& file, const InputRecording& header, RecordingClock& clock,
            engine::InputSystem& input);
  // Writes the end line and stops listening. Call before the engine goes.
  void Finish();

 private:
  void OnPointer(const engine::PointerEvent& e);
  void OnKey(const engine::KeyEvent& e);
  void Write(const std::string& line);

  std::filesystem::path file_;
  std::ofstream out_;
  engine::InputSystem* input_ = nullptr;
  RecordingClock* clock_ = nullptr;
  double frameLength_ = 0;
  double lastNow_ = 0;
  bool failed_ = false;
};

}  // namespace bot
