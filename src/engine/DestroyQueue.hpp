#pragma once
// The destroys a frame asked for: an object or a component goes at the end of the frame (or at
// the end of the first frame after its delay), its subtree with it. Taking an object down runs
// OnDisable and OnDestroy down the subtree, tells the systems, and hands the objects back to
// their scenes children first.
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.hpp"

namespace engine {

class Component;
class FrameLists;
class SceneObject;

class DestroyQueue {
 public:
  // `objectGone` tells the systems an object is being taken down.
  DestroyQueue(FrameLists& lists, std::function<void(SceneObject&)> objectGone);

  // At the end of this frame (`at` 0) or of the first frame whose game time reaches `at`.
  // Destroying what is already on its way is a misuse: logged, and nothing more is queued.
  void Destroy(SceneObject& o, double at);
  void Destroy(Component& c, double at);
  // The end of the frame: what is due goes, and what its OnDestroy destroys goes with it.
  void Flush(double now);
  // At once: an engine's end, a scene closed.
  void DestroyNow(SceneObject& root);

  // Adds a line per thing wrong with the queue: an object or component waiting twice, or one
  // not marked as waiting.
  void Validate(std::vector<std::string>& problems) const;

 private:
  struct PendingDestroy {
    Ref<SceneObject> object;
    Ref<Component> component;
    double at = 0;
  };
  void DestroyComponentNow(Component& c);
  // A component's last call, OnDestroy (when it ever woke), then it leaves every list.
  void Retire(Component& c);

  FrameLists& lists_;
  std::function<void(SceneObject&)> objectGone_;
  std::vector<PendingDestroy> delayed_;
  std::vector<PendingDestroy> due_;
  std::vector<PendingDestroy> destroying_;    // the round Flush is working through
  std::vector<SceneObject*> subtreeScratch_;  // the objects DestroyNow is taking down
  int depth_ = 0;
};

}  // namespace engine
