#pragma once
// Components: behaviour attached to a scene object. The engine calls Awake and OnEnable when a
// component becomes live in an active object, Start once before its first Update, then Update,
// LateUpdate and FixedUpdate; OnDisable when it or its object is deactivated; OnDestroy last.
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.hpp"
#include "engine/Routine.hpp"

namespace engine {

class SceneObject;
class Transform;
class Collider;
class Engine;

// The per-frame calls the frame loop keeps a list of live components for.
enum class FrameCall { Update, LateUpdate, FixedUpdate };
inline constexpr std::size_t kFrameCallCount = 3;

class Component : public EngineObject {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  const std::string& Name() const;
  // Full type name of the concrete class, namespace included (used for object names and logs).
  std::string TypeName() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const;
  bool Awoken() const { return awoken_; }
  bool Started() const { return started_; }
  bool Destroying() const { return destroying_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Routines hosted here stop when this component is destroyed or its object deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Called by the engine.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void LateUpdate();
  virtual void FixedUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnCollisionEnter(Collider& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // awoken, enabled and the object active in the hierarchy
  bool destroying_ = false;
  bool destroyed_ = false;
  // The base Update/LateUpdate/FixedUpdate mark the class as not needing that call, so the
  // frame loop drops it from that list after one call.
  bool noUpdate_ = false, noLate_ = false, noFixed_ = false;
  int listIndex_[kFrameCallCount] = {-1, -1, -1};  // place in each frame list, or -1
  std::vector<std::shared_ptr<RoutineCore>> routines_;
};

// How logs name a component: its type and its object.
std::string Who(const Component& c);

}  // namespace engine
