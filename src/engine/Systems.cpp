#include "engine/Systems.hpp"

#include "engine/Engine.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/anim/TweenSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/input/GamepadSystem.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/platform/CurrentPlatform.hpp"
#include "engine/render/RenderOutlineFeature.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/EventSystem.hpp"

namespace engine {

void InstallSystems(Engine& engine, const SystemsConfig& config) {
  (void)engine;
  (void)config;
  // Order matters within each frame step: input first, then physics, tweens and animators,
  // audio, and the renderer last.
  // -- systems: one line each, in this order --
  engine.AddSystem<InputSystem>();
  engine.AddSystem<GamepadSystem>();
  engine.AddSystem<PhysicsSystem>();
  engine.AddSystem<TweenSystem>();
  engine.AddSystem<AnimatorSystem>();
  engine.AddSystem<AudioSystem>(config.headless ? AudioBackendKind::Silent
                                                : AudioBackendKind::Device);
  engine.AddSystem<ui::EventSystem>();
  engine.AddSystem<RenderSystem>(config, platform::Current().display.get())
      .AddFeature(std::make_unique<RenderOutlineFeature>());
}

}  // namespace engine
