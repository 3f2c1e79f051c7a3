/*
 * Forwards each static time call to the running engine's State, looked up anew through Current().
 */
#include "engine/Time.hpp"

#include "engine/Engine.hpp"

namespace engine {

Time::State& Time::Current() {
  if (Engine* e = Engine::CurrentOrNull()) return e->TimeState();
  // With no engine running, time stands at its start and nothing written to it is kept.
  static State idle;
  // Reset on each call: with no engine, SetTimeScale(0.5f) is forgotten and the next TimeScale()
  // gives 1 again.
  idle = State{};
  return idle;
}

float Time::DeltaTime() {
  auto& s = Current();
  return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::UnscaledDeltaTime() { return Current().unscaledDeltaTime; }
float Time::SmoothDeltaTime() { return Current().smoothDeltaTime; }
float Time::FixedDeltaTime() { return Current().fixedDeltaTime; }
// The floor keeps the step above zero: 0 or a negative value becomes 0.0001, and so does NaN,
// since the comparison fails.
void Time::SetFixedDeltaTime(float s) { Current().fixedDeltaTime = s > 0.0001f ? s : 0.0001f; }
float Time::TimeScale() { return Current().timeScale; }
void Time::SetTimeScale(float s) { Current().timeScale = s < 0 ? 0 : s; }
std::int64_t Time::FrameCount() { return Current().frameCount; }
double Time::RealtimeSinceStartup() { return Current().realtimeSinceStartup; }
double Time::GameTime() { return Current().gameTime; }
double Time::UnscaledTime() { return Current().unscaledTime; }
bool Time::InFixedStep() { return Current().inFixedStep; }

}  // namespace engine
