// A recording that parses keeps within the bounds (its last frame, its frame length and its
// clock readings), and is written back and parsed again to the same recording: nothing is
// lost, rounded or refused on the way. A bad one is refused with a runtime_error (any other
// exception escaping is a finding).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "bot/InputRecording.hpp"

namespace {

using bot::InputRecording;

void Require(bool holds, const char* what, const std::string& text) {
  if (holds) return;
  std::fprintf(stderr, "recording round trip broken: %s\n--- written ---\n%s\n", what,
               text.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputRecording first;
  try {
    first = InputRecording::Parse(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const std::runtime_error&) {
    return 0;  // refused, as a bad recording should be
  }
  const std::string text = std::string(reinterpret_cast<const char*>(data), size);
  Require(first.frameLength >= 0 && first.frameLength <= InputRecording::kMaxFrameLength,
          "frame length out of bounds", text);
  Require(!first.endFrame || *first.endFrame <= InputRecording::kMaxFrames, "end out of bounds",
          text);
  Require(std::fabs(first.clockStart) <= InputRecording::kMaxClockSeconds, "clock start", text);
  for (const auto& [frame, now] : first.clock)
    Require(
        frame <= InputRecording::kMaxFrames && std::fabs(now) <= InputRecording::kMaxClockSeconds,
        "clock reading out of bounds", text);
  for (const auto& e : first.events)
    Require(e.frame <= InputRecording::kMaxFrames, "event frame out of bounds", text);
  const std::string written = first.ToText();
  InputRecording second;
  try {
    second = InputRecording::Parse(written);
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    Require(false, "what was written does not parse", written);
  }
  Require(second.seed == first.seed, "seed", written);
  Require(second.frameLength == first.frameLength, "frameLength", written);
  Require(second.clockStart == first.clockStart, "clockStart", written);
  Require(second.freshData == first.freshData, "freshData", written);
  Require(second.endFrame == first.endFrame, "end frame", written);
  Require(second.clock == first.clock, "clock readings", written);
  Require(second.events.size() == first.events.size(), "number of events", written);
  for (std::size_t i = 0; i < first.events.size(); ++i) {
    Require(second.events[i].frame == first.events[i].frame, "event frame", written);
    Require(
        InputRecording::EventLine(second.events[i]) == InputRecording::EventLine(first.events[i]),
        "event", written);
  }
  Require(second.ToText() == written, "written twice differently", written);
  return 0;
}
