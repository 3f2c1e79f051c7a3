#pragma once
// Writes a recording while the run goes: every pointer and key event the input system
// applies (from the window or injected by the bot), each clock reading that a replay could
// not work out from the frame length, and at the end the last frame.
//
// The lines go to a file beside the target that replaces it when the run finishes, so an
// earlier recording is never left half overwritten; a run that dies leaves its recording so
// far (cut short, with no end line) in that file, named after the target.
#include <filesystem>

#include "bot/InputRecording.hpp"
#include "engine/AtomicFile.hpp"
#include "engine/Engine.hpp"
#include "engine/input/InputSystem.hpp"

namespace bot {

class RecordingClock;

class InputRecorder : public engine::EngineSystem {
 public:
  // Starts the recording; false (and an error line) when the file cannot be written or is a
  // symbolic link.
  bool Open(const std::filesystem::path& file, const InputRecording& header, RecordingClock& clock,
            engine::InputSystem& input);
  // Writes the end line, stops listening and puts the recording in place. Call before the
  // engine goes.
  void Finish();

 private:
  void OnPointer(const engine::PointerEvent& e);
  void OnKey(const engine::KeyEvent& e);
  void Write(const std::string& line);

  std::filesystem::path file_;
  engine::AtomicFile out_;
  engine::InputSystem* input_ = nullptr;
  RecordingClock* clock_ = nullptr;
  double frameLength_ = 0;
  double lastNow_ = 0;
  bool failed_ = false;
};

}  // namespace bot
