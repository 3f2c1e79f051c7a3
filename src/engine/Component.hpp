#pragma once
// Components: behaviour attached to a scene object. The engine calls Awake and OnEnable when a
// component becomes live in an active object, Start once before its first Update, then Update,
// LateUpdate and FixedUpdate; OnDisable when it or its object is deactivated; OnDestroy last.
#include <memory>
#include <string>
#include <typeinfo>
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
  // A small number for the concrete class, the same for every instance of it in the process;
  // -1 until the component is attached to an object.
  int TypeId() const { return typeId_; }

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
  friend class FrameLists;
  friend class DestroyQueue;
  friend class ComponentTypes;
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
  int typeId_ = -1;
  int registryIndex_ = -1;  // place in the live list of its type, or -1
  std::vector<std::shared_ptr<RoutineCore>> routines_;
};

// The live components of the process by concrete type: a component joins when it is attached
// to an object and leaves when it is deleted. Main thread only.
class ComponentTypes {
 public:
  // The id of a concrete class (assigned on first sight).
  static int IdOf(const std::type_info& type);
  static void Join(Component& c);
  static void Leave(Component& c);
  // Indexed by type id: every attached component of that exact class, in no particular order.
  static const std::vector<std::vector<Component*>>& Live();
};

// Whether a component is a T (its class or one of its bases), answered from a table per T
// filled in by one dynamic_cast per concrete class the first time that class is asked about.
template <class T>
bool ComponentIsA(const Component& c) {
  if constexpr (std::is_same_v<T, Component>) {
    return true;
  } else {
    static std::vector<signed char> known;  // by type id: -1 not asked yet, 0 no, 1 yes
    const int id = c.TypeId();
    if (id < 0) return dynamic_cast<const T*>(&c) != nullptr;
    const auto k = static_cast<std::size_t>(id);
    if (k >= known.size()) known.resize(k + 1, -1);  // grows only as new classes appear
    if (known[k] < 0) known[k] = dynamic_cast<const T*>(&c) ? 1 : 0;
    return known[k] == 1;
  }
}

// The component as a T, when it is one.
template <class T>
T* ComponentAs(Component* c) {
  if (!c || !ComponentIsA<T>(*c)) return nullptr;
  // Known to be a T now: a component class is a plain (non-virtual) descendant of Component, so
  // the cast down is a fixed offset. Other types (interfaces) are found across.
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(c);
  else
    return dynamic_cast<T*>(c);
}

// How logs name a component: its type and its object.
std::string Who(const Component& c);

}  // namespace engine
