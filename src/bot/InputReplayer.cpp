#include "bot/InputReplayer.hpp"

#include "engine/Log.hpp"
#include "engine/Time.hpp"

namespace bot {

InputReplayer::InputReplayer(InputRecording recording, engine::InputSystem& input)
    : recording_(std::move(recording)), input_(input) {
  input_.SetLiveInput(false);
  if (!recording_.endFrame) {
    // A recording cut short (its run crashed or was killed): play it out, then ten seconds more.
    const std::int64_t last = recording_.events.empty() ? 0 : recording_.events.back().frame;
    recording_.endFrame = last + kTailFrames;
    engine::Log::Warning("Replay: the recording has no end line; it stops at frame " +
                         std::to_string(*recording_.endFrame));
  }
  QueueFrame(engine::Time::FrameCount() + 1);
}

void InputReplayer::EndFrame() {
  const std::int64_t frame = engine::Time::FrameCount();
  if (recording_.endFrame && frame >= *recording_.endFrame) {
    engine::Engine::Get().RequestQuit();
    return;
  }
  QueueFrame(frame + 1);
}

void InputReplayer::QueueFrame(std::int64_t frame) {
  auto& events = recording_.events;
  // Events of frames already gone (none in a recording of this run) are dropped.
  while (next_ < events.size() && events[next_].frame < frame) ++next_;
  for (; next_ < events.size() && events[next_].frame == frame; ++next_) {
    if (const auto* p = std::get_if<engine::PointerEvent>(&events[next_].event))
      input_.InjectPointer(*p);
    else {
      const auto& k = std::get<engine::KeyEvent>(events[next_].event);
      input_.InjectKey(k.key, k.down, k.time);
    }
  }
}

}  // namespace bot
