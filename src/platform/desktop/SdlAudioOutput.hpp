#pragma once
// The sound device by SDL2: a callback pulls the engine's mixed frames as floats. On a machine
// with no sound device the default driver (ALSA) fails to open; we then switch SDL to its dummy
// driver and carry on, so the game runs the same, only silent.
#include "engine/platform/AudioOutput.hpp"

namespace desktop {

class SdlAudioOutput final : public engine::AudioOutput {
 public:
  std::unique_ptr<engine::AudioStream> Open(engine::AudioFormat wanted, Pull pull,
                                            std::string& error) override;
};

}  // namespace desktop
