#pragma once
// Plays a recording back: each recorded event is queued at the end of the frame before the one
// it was applied in, so the input system applies it on the same frame as in the recorded run.
// The window's own pointer and key events are left out meanwhile. At the recorded end frame
// the run is asked to quit; a recording without one stops a while after its last event.
#include <cstddef>

#include "bot/InputRecording.hpp"
#include "engine/Engine.hpp"
#include "engine/input/InputSystem.hpp"

namespace bot {

class InputReplayer : public engine::EngineSystem {
 public:
  static constexpr std::int64_t kTailFrames = 600;

  InputReplayer(InputRecording recording, engine::InputSystem& input);

  void EndFrame() override;
  bool Finished() const { return next_ >= recording_.events.size(); }

 private:
  // Queues the events of that frame.
  void QueueFrame(std::int64_t frame);

  InputRecording recording_;
  engine::InputSystem& input_;
  std::size_t next_ = 0;
};

}  // namespace bot
