#pragma once
// The component lists a frame walks: the components waiting for their Start, and one list each
// for Update, LateUpdate and FixedUpdate. A started, live component is in the list of every call
// its class overrides; it leaves them when it stops being live. The engine's frame says when each
// list runs; these lists only say who is in them.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Guard.hpp"

namespace engine {

class FrameLists {
 public:
  // Start for the components that came alive since the last round; one that a Start makes waits
  // for the next round.
  void RunStarts();
  // Calls `call` on each component in the list of that call, in the order they joined it.
  template <FrameCall Call, class F>
  void Run(F call);

  void WentLive(Component& c);
  void LeftLive(Component& c);
  // A destroyed component leaves every list, the waiting ones too.
  void Forget(Component& c);

  // Adds a line per thing wrong with the lists: an entry whose component is gone or not live, a
  // component listed twice or at another place than it believes, one whose object is neither
  // alive nor being destroyed.
  void Validate(std::vector<std::string>& problems) const;

  static constexpr const char* CallName(FrameCall call) {
    switch (call) {
      case FrameCall::Update:
        return "Update";
      case FrameCall::LateUpdate:
        return "LateUpdate";
      case FrameCall::FixedUpdate:
        return "FixedUpdate";
    }
    return "";
  }

 private:
  static bool Idle(const Component& c, FrameCall call);
  void AddTo(Component* c, FrameCall call);
  // The components that came alive (again) join the lists of their calls.
  void TakePendingLive();
  void Compact(std::size_t k);

  std::vector<Component*> starts_;
  std::vector<Component*> starting_;                // the round RunStarts is working through
  std::vector<Component*> lists_[kFrameCallCount];  // indexed by FrameCall
  std::vector<Component*> pendingLive_;
  std::vector<Component*> pendingScratch_;
  bool listsDirty_[kFrameCallCount] = {false, false, false};
};

template <FrameCall Call, class F>
void FrameLists::Run(F call) {
  constexpr auto k = static_cast<std::size_t>(Call);
  if (!pendingLive_.empty()) TakePendingLive();
  auto& list = lists_[k];
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c) continue;
    Guarded(
        CallName(Call), [&] { return Who(*c); }, [&] { call(c); });
    if (list[i] != c) continue;  // left the list during its own call
    if (Idle(*c, Call)) {
      list[i] = nullptr;
      c->listIndex_[k] = -1;
      listsDirty_[k] = true;
    }
  }
  if (listsDirty_[k]) Compact(k);
}

}  // namespace engine
