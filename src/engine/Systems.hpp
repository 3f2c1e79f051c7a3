#pragma once
// Installs the engine's systems (input, physics, tweens, animators, audio, rendering) in the
// order the frame loop needs them.
namespace engine {

class Engine;

struct SystemsConfig {
  bool headless = true;  // null renderer and silent audio
  bool window = false;   // open the platform's window; false: an offscreen surface or nothing
};

void InstallSystems(Engine& engine, const SystemsConfig& config);

}  // namespace engine
