#pragma once
// A recorded run: what a replay needs to play the same run again. The pointer and key events
// the input system applied, each with the frame it was applied in, the clock readings (so a
// windowed run with uneven frames replays exactly), the seed, and the frame the run ended on.
//
// On disk it is JSON lines: a header line first, then one line per clock reading that differs
// from the plain frame length, one per event, and an "end" line.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/input/Keyboard.hpp"
#include "engine/input/PointerEvent.hpp"

namespace bot {

class InputRecording {
 public:
  static constexpr const char* Format = "vardo-siege-input";
  static constexpr int Version = 1;
  // What a recording may hold, so a damaged or hostile file is refused rather than read into
  // memory without end or played for ever: its size, the length of one line, the last frame
  // (more than a day of play at 60 frames a second), a frame's length and a clock reading.
  static constexpr std::size_t kMaxBytes = std::size_t{64} * 1024 * 1024;
  static constexpr std::size_t kMaxLineBytes = std::size_t{64} * 1024;
  static constexpr std::int64_t kMaxFrames = 6'000'000;
  static constexpr double kMaxFrameLength = 1.0;
  static constexpr double kMaxClockSeconds = 1e9;

  struct Event {
    std::int64_t frame = 0;
    std::variant<engine::PointerEvent, engine::KeyEvent> event;
  };

  std::uint64_t seed = 0;
  // The simulated clock's frame length; 0 for a real clock (every reading is then stored).
  double frameLength = 0;
  // The clock reading when the engine was made, and each frame's that differs from
  // the previous one plus frameLength.
  double clockStart = 0;
  std::map<std::int64_t, double> clock;
  std::vector<Event> events;  // in frame order, as applied
  // The run played on a throwaway data folder (a replay then starts from the same state).
  bool freshData = true;
  // The last frame of the run; empty when the recording was cut short.
  std::optional<std::int64_t> endFrame;

  // The header, event and clock lines as the recorder writes them one by one.
  std::string HeaderLine() const;
  static std::string ClockLine(std::int64_t frame, double now);
  static std::string EventLine(const Event& e);
  static std::string EndLine(std::int64_t frame);

  // The whole recording as text, and back. Parse throws std::runtime_error naming the line
  // number and what was wrong with it.
  std::string ToText() const;
  static InputRecording Parse(const std::string& text);
  // Reads a file; errors name the file and the line: "FILE:LINE: what".
  static InputRecording Load(const std::filesystem::path& file);
};

}  // namespace bot
