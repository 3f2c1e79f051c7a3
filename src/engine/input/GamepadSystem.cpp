/*
 * Merges all controllers into one shared button and axis state that changes in BeginFrame. SDL's
 * callback WatchSdl and the Inject methods both go through Queue, which is the part guarded by the
 * mutex. BeginFrame takes the queued batch and passes each event to Apply, which drops those that
 * change nothing, records the rest and has UpdateDirections derive the four directions. Open pads
 * are keyed by SDL's instance id, and the connection count is kept apart from them so that
 * injected pads count too.
 */
#include "engine/input/GamepadSystem.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.hpp"

namespace engine {

namespace {

// Room reserved up front so that ordinary frames need no allocation; it is no limit, since the
// vectors grow past it.
constexpr std::size_t kGamepadQueueCapacity = 64;

// Sint16 reaches -32768, which divided by 32767 falls just below -1, hence the clamp.
float AxisShare(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

GamepadSystem::GamepadSystem(bool openPads) {
  queue_.reserve(kGamepadQueueCapacity);
  applying_.reserve(kGamepadQueueCapacity);
  frameEvents_.reserve(kGamepadQueueCapacity);
  if (!openPads) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("Gamepad: no game controller support: ") + SDL_GetError());
    return;
  }
  // Set only once the subsystem is up. While it is false, OpenPad refuses to open anything and the
  // destructor leaves SDL alone.
  openPads_ = true;
  // The watch is in place before the pads are listed, so one plugged in meanwhile is not missed. A
  // pad seen both ways is opened once, as OpenPad checks the instance id.
  SDL_AddEventWatch(&GamepadSystem::WatchSdl, this);
  // Pads attached before the watch: their "added" events are already queued in SDL.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
  // Pads found here are counted directly, without raising connectionChanged.
  connected_ = static_cast<int>(pads_.size());
}

GamepadSystem::~GamepadSystem() {
  if (!openPads_) return;
  // The watch goes first so that SDL stops calling into an object being torn down; the pads are
  // closed while the subsystem is still up.
  SDL_DelEventWatch(&GamepadSystem::WatchSdl, this);
  for (auto& [instance, pad] : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

GamepadSystem* GamepadSystem::Current() {
  if (!Engine::Exists()) return nullptr;
  return Engine::Get().GetSystem<GamepadSystem>();
}

// Only translates the event and queues it, because it may run on another thread than the one
// reading the state. SDL ignores the return value of a watch.
int GamepadSystem::WatchSdl(void* self, SDL_Event* e) {
  auto& system = *static_cast<GamepadSystem*>(self);
  GamepadEvent g;
  switch (e->type) {
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      g.kind = GamepadEvent::Kind::Button;
      g.button = static_cast<SDL_GameControllerButton>(e->cbutton.button);
      g.down = e->type == SDL_CONTROLLERBUTTONDOWN;
      break;
    case SDL_CONTROLLERAXISMOTION:
      g.kind = GamepadEvent::Kind::Axis;
      g.axis = static_cast<SDL_GameControllerAxis>(e->caxis.axis);
      g.value = AxisShare(e->caxis.value);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      g.kind = GamepadEvent::Kind::Connected;
      g.value = static_cast<float>(e->cdevice.which);  // the device index, opened when applied
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      g.kind = GamepadEvent::Kind::Disconnected;
      g.value = static_cast<float>(e->cdevice.which);  // the instance id
      break;
    default:
      return 1;
  }
  system.Queue(g);
  return 1;
}

void GamepadSystem::Queue(const GamepadEvent& e) {
  std::lock_guard lock(queueMutex_);
  queue_.push_back(e);
}

void GamepadSystem::InjectButton(SDL_GameControllerButton button, bool down) {
  GamepadEvent e;
  e.kind = GamepadEvent::Kind::Button;
  e.button = button;
  e.down = down;
  Queue(e);
}

void GamepadSystem::InjectAxis(SDL_GameControllerAxis axis, float value) {
  GamepadEvent e;
  e.kind = GamepadEvent::Kind::Axis;
  e.axis = axis;
  e.value = std::clamp(value, -1.0f, 1.0f);
  Queue(e);
}

void GamepadSystem::InjectConnection(bool connected) {
  GamepadEvent e;
  e.kind = connected ? GamepadEvent::Kind::Connected : GamepadEvent::Kind::Disconnected;
  // A negative value makes Apply skip OpenPad and ClosePad and change just the count.
  e.value = -1;  // no SDL device behind it
  Queue(e);
}

float GamepadSystem::Axis(SDL_GameControllerAxis axis) const {
  return axis >= 0 && axis < SDL_CONTROLLER_AXIS_MAX ? axes_[static_cast<std::size_t>(axis)] : 0;
}

// The per-frame flags must be cleared before the events are applied, since Apply sets them again
// for this frame.
void GamepadSystem::BeginFrame() {
  wentDown_.reset();
  wentUp_.reset();
  directionDown_ = {};
  usedThisFrame_ = false;
  frameEvents_.clear();
  {
    std::lock_guard lock(queueMutex_);
    // Swapping keeps the lock short and both buffers' room. Apply then runs unlocked, so a
    // connectionChanged listener may inject an event without deadlocking; that event waits for the
    // next frame.
    std::swap(queue_, applying_);
  }
  for (const GamepadEvent& e : applying_) Apply(e);
  applying_.clear();
}

// An early return means the event changed nothing or was out of range: it then appears neither in
// frameEvents_ nor in the flags.
void GamepadSystem::Apply(const GamepadEvent& e) {
  switch (e.kind) {
    case GamepadEvent::Kind::Button: {
      if (e.button < 0 || e.button >= SDL_CONTROLLER_BUTTON_MAX) return;
      const auto bit = static_cast<std::size_t>(e.button);
      // With two pads holding the same button, the second press stops here, and the first release
      // lets the button go for both.
      if (held_.test(bit) == e.down) return;  // no change (a second pad, a repeat)
      held_.set(bit, e.down);
      (e.down ? wentDown_ : wentUp_).set(bit);
      usedThisFrame_ = true;
      break;
    }
    case GamepadEvent::Kind::Axis:
      if (e.axis < 0 || e.axis >= SDL_CONTROLLER_AXIS_MAX) return;
      axes_[static_cast<std::size_t>(e.axis)] = e.value;
      // Smaller movements are stored but do not count as use: 0.2 updates the axis and leaves
      // usedThisFrame_ as it was.
      if (std::fabs(e.value) >= kStickPress) usedThisFrame_ = true;
      break;
    case GamepadEvent::Kind::Connected:
      if (e.value >= 0) {
        const auto before = pads_.size();
        OpenPad(static_cast<int>(e.value));
        // Comparing sizes tells whether OpenPad really added a pad, so the "added" event of one
        // opened in the constructor is not counted again.
        if (pads_.size() == before) return;  // already open, or not a game controller
      }
      ++connected_;
      connectionChanged.Invoke(true);
      break;
    case GamepadEvent::Kind::Disconnected:
      if (e.value >= 0) {
        const auto instance = static_cast<SDL_JoystickID>(e.value);
        if (!pads_.contains(instance)) return;
        ClosePad(instance);
      }
      // The floor keeps an injected disconnection with no pad attached from making the count
      // negative.
      connected_ = std::max(connected_ - 1, 0);
      if (connected_ == 0) {
        // What the last pad held is let go, so no lane keeps firing after the cable is pulled.
        for (std::size_t bit = 0; bit < held_.size(); ++bit)
          if (held_.test(bit)) wentUp_.set(bit);
        held_.reset();
        axes_ = {};
      }
      connectionChanged.Invoke(false);
      break;
  }
  // Listeners of connectionChanged have already run by now, so during that call the directions and
  // the frame's list do not yet reflect the event.
  frameEvents_.push_back(e);
  UpdateDirections();
}

// Keeps a separate stick state because the threshold depends on it: a stick at 0.4 counts if it
// came back from 0.6, but not if it is on its way out from the centre.
void GamepadSystem::UpdateDirections() {
  const float x = axes_[SDL_CONTROLLER_AXIS_LEFTX], y = axes_[SDL_CONTROLLER_AXIS_LEFTY];
  const float along[kGamepadDirectionCount] = {-y, y, -x, x};  // up, down, left, right
  for (std::size_t d = 0; d < kGamepadDirectionCount; ++d)
    stickHeld_[d] = along[d] >= (stickHeld_[d] ? kStickRelease : kStickPress);
  const bool pad[kGamepadDirectionCount] = {
      held_.test(SDL_CONTROLLER_BUTTON_DPAD_UP), held_.test(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
      held_.test(SDL_CONTROLLER_BUTTON_DPAD_LEFT), held_.test(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)};
  for (std::size_t d = 0; d < kGamepadDirectionCount; ++d) {
    const bool now = pad[d] || stickHeld_[d];
    // Compares the combined state, so pressing the d-pad while the stick already points that way
    // is no new press. The flag is only ever set here, so a push and return within one frame still
    // shows.
    if (now && !directionHeld_[d]) directionDown_[d] = true;
    directionHeld_[d] = now;
  }
}

void GamepadSystem::OpenPad(int deviceIndex) {
  if (!openPads_ || !SDL_IsGameController(deviceIndex)) return;
  // Device indexes shift as pads come and go, while the instance id stays with the pad and is what
  // the removal event carries.
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (instance < 0 || pads_.contains(instance)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log::Warning(std::string("Gamepad: cannot open a game controller: ") + SDL_GetError());
    return;
  }
  pads_.emplace(instance, pad);
  const char* name = SDL_GameControllerName(pad);
  Log::Info(std::string("Gamepad: connected ") + (name ? name : "a game controller"));
}

void GamepadSystem::ClosePad(SDL_JoystickID instance) {
  auto it = pads_.find(instance);
  if (it == pads_.end()) return;
  // The name belongs to the open controller, so it is read and logged before the close.
  const char* name = SDL_GameControllerName(it->second);
  Log::Info(std::string("Gamepad: disconnected ") + (name ? name : "a game controller"));
  SDL_GameControllerClose(it->second);
  pads_.erase(it);
}

std::vector<std::string> GamepadSystem::PadNames() const {
  std::vector<std::string> names;
  for (const auto& [instance, pad] : pads_) {
    const char* name = SDL_GameControllerName(pad);
    names.emplace_back(name ? name : "a game controller");
  }
  return names;
}

}  // namespace engine
