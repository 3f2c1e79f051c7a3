#include "engine/FrameLists.hpp"

#include "engine/SceneObject.hpp"

namespace engine {

// A component whose class keeps the base call needs no place in that list.
bool FrameLists::Idle(const Component& c, FrameCall call) {
  switch (call) {
    case FrameCall::Update:
      return c.noUpdate_;
    case FrameCall::LateUpdate:
      return c.noLate_;
    case FrameCall::FixedUpdate:
      return c.noFixed_;
  }
  return true;
}

void FrameLists::RunStarts() {
  if (starts_.empty()) return;
  // Traded with a kept buffer: Start may make components that wait for the next round.
  std::vector<Component*>& starts = starting_;
  starts.clear();
  starts.swap(starts_);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    Component* c = starts[i];
    if (!c || c->started_ || !c->live_) continue;
    c->started_ = true;
    Guarded(
        "Start", [&] { return Who(*c); }, [c] { c->Start(); });
    if (c->live_) pendingLive_.push_back(c);
  }
  starts.clear();
}

void FrameLists::AddTo(Component* c, FrameCall call) {
  const auto k = static_cast<std::size_t>(call);
  if (c->listIndex_[k] >= 0) return;
  c->listIndex_[k] = static_cast<int>(lists_[k].size());
  lists_[k].push_back(c);
}

void FrameLists::TakePendingLive() {
  // Swapped with a kept buffer, so components coming alive never allocate once warm.
  pendingScratch_.swap(pendingLive_);
  pendingLive_.clear();
  for (Component* c : pendingScratch_) {
    if (!c->live_ || !c->started_) continue;
    for (FrameCall each : {FrameCall::Update, FrameCall::LateUpdate, FrameCall::FixedUpdate})
      if (!Idle(*c, each)) AddTo(c, each);
  }
  pendingScratch_.clear();
}

void FrameLists::Compact(std::size_t k) {
  listsDirty_[k] = false;
  auto& list = lists_[k];
  std::size_t w = 0;
  for (std::size_t r = 0; r < list.size(); ++r) {
    if (!list[r]) continue;
    list[r]->listIndex_[k] = static_cast<int>(w);
    list[w++] = list[r];
  }
  list.resize(w);
}

void FrameLists::WentLive(Component& c) {
  if (!c.started_)
    starts_.push_back(&c);
  else
    pendingLive_.push_back(&c);
}

void FrameLists::LeftLive(Component& c) {
  for (std::size_t k = 0; k < kFrameCallCount; ++k) {
    int i = c.listIndex_[k];
    if (i < 0) continue;
    lists_[k][static_cast<std::size_t>(i)] = nullptr;
    c.listIndex_[k] = -1;
    listsDirty_[k] = true;
  }
}

void FrameLists::Forget(Component& c) {
  LeftLive(c);
  std::erase(starts_, &c);
  std::erase(pendingLive_, &c);
}

// Walked at the end of every frame of a debug build: allocates nothing while all is well.
void FrameLists::Validate(std::vector<std::string>& problems) const {
  // A live component's object is in a scene until its end, which takes it out of the lists.
  auto objectGone = [](const Component& c) { return !c.owner_ || c.owner_->sceneIndex_ < 0; };
  for (std::size_t k = 0; k < kFrameCallCount; ++k) {
    const std::string call = CallName(static_cast<FrameCall>(k));
    for (std::size_t i = 0; i < lists_[k].size(); ++i) {
      const Component* c = lists_[k][i];
      if (!c) continue;
      // A component knows one place per list: listed twice, one of the two is not it.
      if (c->listIndex_[k] != static_cast<int>(i)) {
        problems.push_back(call + " list holds a component at " + std::to_string(i) +
                           " that believes it is at " + std::to_string(c->listIndex_[k]) + ": " +
                           Who(*c));
        continue;
      }
      if (c->destroyed_ || !c->live_)
        problems.push_back(call + " list holds a component that is " +
                           (c->destroyed_ ? "destroyed" : "not live") + ": " + Who(*c));
      else if (objectGone(*c))
        problems.push_back(call + " list holds a component whose object is gone: " + Who(*c));
    }
  }
  // Enabled, disabled and enabled again before its Start, a component waits twice: harmless.
  for (const Component* c : starts_)
    if (c && c->destroyed_)
      problems.push_back("Start list holds a destroyed component: " + Who(*c));
}

}  // namespace engine
