#pragma once
// One-instance components reached through a static Instance. Framework singletons are made
// on demand and parked under "[Tovu] Singletons"; once the application quits no instance is
// handed out any more. T derives from TovuSingleton<T>.
#include <string>

#include "core/TovuLog.hpp"
#include "core/TovuRootForSingletons.hpp"
#include "core/TovuTypeName.hpp"
#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Task.hpp"

namespace tovu {

template <class T>
class TovuSingleton : public engine::Component {
 public:
  // The instance, found in the open scenes or made on demand; null while quitting.
  static T* Instance() {
    HookReset();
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
    HookReset();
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
    HookReset();
    if (!_sInstance) _sInstance = static_cast<T*>(this);
  }
  void Start() override {}
  void OnEnable() override {
    _count += 1;
    SApplicationIsQuitting = false;
  }
  void OnDestroy() override {
    _sInstance = nullptr;
    _count -= 1;
    if (_count == 0) SApplicationIsQuitting = true;
  }
  void OnApplicationQuit() override {
    _sInstance = nullptr;
    SApplicationIsQuitting = true;
  }

 protected:
  // Raised by application quit or when the last enabled instance goes; lowered by any enable.
  inline static bool SApplicationIsQuitting = false;

 private:
  // Each run of the engine starts with no instance, no count and no quitting flag.
  static void HookReset() {
    // Kept once for the process (the engine keeps a hook for good); Instance() asks every call.
    static const bool kHooked = [] {
      engine::Engine::AddResetHook(&ResetState);
      return true;
    }();
    (void)kHooked;
  }
  static void ResetState() {
    _sInstance = nullptr;
    SApplicationIsQuitting = false;
    _count = 0;
  }

  inline static engine::Ref<T> _sInstance;
  inline static int _count = 0;
};

}  // namespace tovu
