#include "input/TovuGestureController.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/Time.hpp"
#include "input/Helpers.hpp"
#include "input/PointerInputManager.hpp"

namespace tovu {

namespace {
using PointerHandler = engine::Delegate<void(const PointerInput&, double)>;
}

namespace {
// Contacts at once before the lists grow: ten fingers.
constexpr std::size_t kGestureRoom = 10;
}  // namespace

void TovuGestureController::Start() {
  TovuSingleton::Start();
  activeGestures.reserve(kGestureRoom);
  spareGestures_.reserve(kGestureRoom);
  Subscribe(true);
}

void TovuGestureController::OnDestroy() {
  Subscribe(false);
  TovuSingleton::OnDestroy();
}

void TovuGestureController::Subscribe(bool on) {
  if (on) {
    if (!inputManager) {
      TovuLog::LogError(FullTypeName(),
                        "inputManager is not set: no pointer input reaches the gestures");
      return;
    }
    // Remembers the manager that was really subscribed to, so unsubscribing reaches the same one
    // even if inputManager is changed in the meantime.
    subscribed_ = inputManager;
    subscribed_->Pressed += PointerHandler::Bind<&TovuGestureController::OnPressed>(this);
    subscribed_->Dragged += PointerHandler::Bind<&TovuGestureController::OnDragged>(this);
    subscribed_->Released += PointerHandler::Bind<&TovuGestureController::OnReleased>(this);
    return;
  }
  if (!subscribed_) return;
  subscribed_->Pressed -= PointerHandler::Bind<&TovuGestureController::OnPressed>(this);
  subscribed_->Dragged -= PointerHandler::Bind<&TovuGestureController::OnDragged>(this);
  subscribed_->Released -= PointerHandler::Bind<&TovuGestureController::OnReleased>(this);
  subscribed_ = nullptr;
}

// All three limits are inclusive. With the defaults, 12 pixels in 0.3 s at a sameness of 0.7 is a
// swipe; at 0.5 it is not, and since 12 pixels also exceed the tap drift, the release ends as
// Released.
bool TovuGestureController::IsValidSwipe(const ActiveGesture& gesture) const {
  return gesture.TravelDistance >= minSwipeDistance &&
         gesture.EndTime - gesture.StartTime() <= maxSwipeDuration &&
         gesture.SwipeDirectionSameness >= swipeDirectionSamenessThreshold;
}

// Direction plays no part here. With the defaults 3 pixels in 0.15 s is a tap, while 7 pixels in
// the same time is neither a tap nor a swipe.
bool TovuGestureController::IsValidTap(const ActiveGesture& gesture) const {
  return gesture.TravelDistance <= maxTapDrift &&
         gesture.EndTime - gesture.StartTime() <= maxTapDuration;
}

std::vector<std::shared_ptr<ActiveGesture>>::iterator TovuGestureController::FindActive(
    int inputId) {
  return std::find_if(activeGestures.begin(), activeGestures.end(),
                      [inputId](const auto& g) { return g->InputId == inputId; });
}

const ActiveGesture* TovuGestureController::FindGesture(int inputId) const {
  for (const auto& g : activeGestures)
    if (g->InputId == inputId) return g.get();
  return nullptr;
}

std::shared_ptr<ActiveGesture> TovuGestureController::NewGesture(int inputId, engine::Vec2 position,
                                                                 double time) {
  // A listener may keep a finished gesture (a tap's RawGesture): only one nobody holds is used
  // again.
  for (auto it = spareGestures_.begin(); it != spareGestures_.end(); ++it)
    if (it->use_count() == 1) {
      std::shared_ptr<ActiveGesture> g = std::move(*it);
      spareGestures_.erase(it);
      *g = ActiveGesture(inputId, position, time);
      return g;
    }
  return std::make_shared<ActiveGesture>(inputId, position, time);
}

void TovuGestureController::OnPressed(const PointerInput& input, double time) {
  if (FindActive(input.InputId) != activeGestures.end())
    throw std::invalid_argument("TovuGestureController: input " + std::to_string(input.InputId) +
                                " is already pressed");
  activeGestures.push_back(NewGesture(input.InputId, input.Position, time));
  std::shared_ptr<ActiveGesture> gesture = activeGestures.back();
  UpdateDebugLabel(*gesture);
  Pressed.Invoke(TapInput(gesture));
}

void TovuGestureController::OnDragged(const PointerInput& input, double time) {
  auto it = FindActive(input.InputId);
  if (it == activeGestures.end()) return;
  std::shared_ptr<ActiveGesture> gesture = *it;
  gesture->SubmitPoint(input.Position, time);
  UpdatePressed.Invoke(TapInput(gesture));
  if (IsValidSwipe(*gesture)) PotentiallySwiped.Invoke(SwipeInput(gesture));
  UpdateDebugLabel(*gesture);
}

void TovuGestureController::OnReleased(const PointerInput& input, double time) {
  auto it = FindActive(input.InputId);
  if (it == activeGestures.end()) return;
  std::shared_ptr<ActiveGesture> gesture = std::move(*it);
  activeGestures.erase(it);
  gesture->SubmitPoint(input.Position, time);
  if (IsValidSwipe(*gesture))
    Swiped.Invoke(SwipeInput(gesture));
  else if (IsValidTap(*gesture))
    Tapped.Invoke(TapInput(gesture));
  else
    Released.Invoke(TapInput(gesture));
  UpdateDebugLabel(*gesture);
  // Those a listener still holds are its own now; the rest wait for the next press.
  if (spareGestures_.size() >= kGestureRoom)
    std::erase_if(spareGestures_, [](const auto& g) { return g.use_count() > 1; });
  if (spareGestures_.size() < kGestureRoom) spareGestures_.push_back(std::move(gesture));
}

void TovuGestureController::UpdateDebugLabel(const ActiveGesture& g) const {
  engine::ui::Text* text = label.Get();
  if (!text) return;
  text->text = "ID: " + Helpers::Text(g.InputId) + "\n" +
               "Start Position: " + Helpers::Text(g.StartPosition()) + "\n" +
               "Position: " + Helpers::Text(g.EndPosition) + "\n" +
               "Duration: " + Helpers::Text(g.EndTime - g.StartTime()) + "\n" +
               "Sameness: " + Helpers::Text(static_cast<double>(g.SwipeDirectionSameness)) + "\n" +
               "Travel distance: " + Helpers::Text(static_cast<double>(g.TravelDistance)) + "\n" +
               "Samples: " + Helpers::Text(g.Samples) + "\n" +
               "Realtime since startup: " + Helpers::Text(engine::Time::RealtimeSinceStartup()) +
               "\n" + "Starting Timestamp: " + Helpers::Text(g.StartTime()) + "\n" +
               "Ending Timestamp: " + Helpers::Text(g.EndTime) + "\n";
}

}  // namespace tovu
