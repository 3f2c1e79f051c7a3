#pragma once
// The ears of the scene. While no listener is enabled in an active object nothing is heard:
// sources go on playing (their times advance), but the device gets silence.
#include "engine/Component.hpp"

namespace engine {

class AudioSystem;

class AudioListener : public Component {
 public:
  ~AudioListener() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioSystem* system_ = nullptr;
};

}  // namespace engine
