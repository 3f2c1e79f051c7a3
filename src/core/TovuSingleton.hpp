#pragma once
// One-instance components reached through a static Instance. Framework singletons are made
// on demand and parked under "[Tovu] Singletons"; once the application quits no instance is
// handed out any more. T derives from TovuSingleton<T>. The instance, the count and the
// quitting flag are the current run's (engine/RunState.hpp): each engine starts with none.
#include <string>

#include "core/TovuLog.hpp"
#include "core/TovuRootForSingletons.hpp"
#include "core/TovuTypeName.hpp"
#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/RunState.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Task.hpp"

namespace tovu {

template <class T>
class TovuSingleton : public engine::Component {
 public:
  // The instance, found in the open scenes or made on demand; null while quitting.
  static T* Instance() {
    if (SApplicationIsQuitting) {
      engine::Log::Warning("Приложение закрывается!" + FullTypeName());
      return _sInstance.Get();
    }
    if (!_sInstance) {
      if (engine::Engine::Exists()) _sInstance = engine::Engine::Get().FindObjectOfType<T>(true);
      InstantiateSingleton(false);
    }
    return _sInstance.Get();
  }

  static bool HasInstance() { return !SApplicationIsQuitting && static_cast<bool>(_sInstance); }
  // The instance when one is alive, else null; never makes one.
  static T* ExistingInstance() { return HasInstance() ? Instance() : nullptr; }
  static bool IsDestroyed() { return !_sInstance; }

  // Completes once HasInstance holds; looks every 10 frames.
  static engine::Task<> WaitInstance() {
    while (!HasInstance()) co_await engine::wait::Frames(10);
  }

  // Makes the instance unless one exists (root is then ignored).
  static void InstantiateSingleton(bool root) {
    if (_sInstance) return;
    const std::string name = FullTypeName();
    engine::SceneObject& object = engine::CreateObject(name);
    T* created = object.AddComponent<T>();
    _sInstance = created;
    created->Instantiated();
    object.SetName("[Tovu] " + name);
    if (root) ToRootForSingletons();
  }

  static void ToRootForSingletons() {
    while (!TovuRootForSingletons::HasInstance()) TovuRootForSingletons::Initialize();
    if (!_sInstance) return;  // nothing stored: nothing to move
    _sInstance->GetTransform().SetParent(TovuRootForSingletons::Instance());
  }

  // The class name with its namespace, as object names and log tags show it.
  static std::string FullTypeName() { return TovuTypeName<T>(); }

  virtual void Instantiated() { TovuLog::Log(FullTypeName(), "Instantiated"); }

  void Awake() override {
    if (!_sInstance) _sInstance = static_cast<T*>(this);
  }
  void Start() override {}
  void OnEnable() override {
    _count.Value() += 1;
    SApplicationIsQuitting = false;
  }
  void OnDestroy() override {
    _sInstance = nullptr;
    _count.Value() -= 1;
    if (_count == 0) SApplicationIsQuitting = true;
  }
  void OnApplicationQuit() override {
    _sInstance = nullptr;
    SApplicationIsQuitting = true;
  }

 protected:
  // Raised by application quit or when the last enabled instance goes; lowered by any enable.
  static constexpr engine::RunValue<bool, TovuSingleton> SApplicationIsQuitting{};

 private:
  static constexpr engine::RunRef<T> _sInstance{};
  static constexpr engine::RunValue<int, TovuSingleton> _count{};
};

}  // namespace tovu
