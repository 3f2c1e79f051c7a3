#pragma once
// The pointer input actions: map "pointer" with the one action "point" fed by mouse, pen and
// five touches (each a PointerInput composite), the UI input module's map "UI", and the three
// control schemes Mouse, Pen and Touch. Built from one embedded description.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/actions/InputActionAsset.hpp"

namespace tovu {

class PointerControls {
 public:
  using CallbackContext = engine::input::CallbackContext;
  using InputAction = engine::input::InputAction;
  using InputActionMap = engine::input::InputActionMap;
  using InputBinding = engine::input::InputBinding;
  using InputControlScheme = engine::input::InputControlScheme;

  // The description, as authored.
  static std::string_view Description();

  class IPointerActions {
   public:
    virtual ~IPointerActions() = default;
    virtual void OnPoint(const CallbackContext& context) = 0;
  };

  class IUIActions {
   public:
    virtual ~IUIActions() = default;
    virtual void OnNavigate(const CallbackContext& context) = 0;
    virtual void OnSubmit(const CallbackContext& context) = 0;
    virtual void OnCancel(const CallbackContext& context) = 0;
    virtual void OnPoint(const CallbackContext& context) = 0;
    virtual void OnClick(const CallbackContext& context) = 0;
    virtual void OnScrollWheel(const CallbackContext& context) = 0;
    virtual void OnMiddleClick(const CallbackContext& context) = 0;
    virtual void OnRightClick(const CallbackContext& context) = 0;
    virtual void OnTrackedDevicePosition(const CallbackContext& context) = 0;
    virtual void OnTrackedDeviceOrientation(const CallbackContext& context) = 0;
  };

  class PointerActions {
   public:
    explicit PointerActions(InputActionMap& map);
    InputActionMap& Get() const { return *map_; }
    void Enable() { map_->Enable(); }
    void Disable() { map_->Disable(); }
    bool enabled() const { return map_->Enabled(); }
    // Subscribes each handler of `instance` to its action's started, performed and canceled
    // notifications, dropping those of the previous instance first. Null just drops them.
    void SetCallbacks(IPointerActions* instance);

    InputAction& point;

   private:
    InputActionMap* map_;
    IPointerActions* callbacks_ = nullptr;
  };

  class UIActions {
   public:
    explicit UIActions(InputActionMap& map);
    InputActionMap& Get() const { return *map_; }
    void Enable() { map_->Enable(); }
    void Disable() { map_->Disable(); }
    bool enabled() const { return map_->Enabled(); }
    void SetCallbacks(IUIActions* instance);

    InputAction& Navigate;
    InputAction& Submit;
    InputAction& Cancel;
    InputAction& Point;
    InputAction& Click;
    InputAction& ScrollWheel;
    InputAction& MiddleClick;
    InputAction& RightClick;
    InputAction& TrackedDevicePosition;
    InputAction& TrackedDeviceOrientation;

   private:
    void Subscribe(IUIActions* instance, bool on);
    InputActionMap* map_;
    IUIActions* callbacks_ = nullptr;
  };

  PointerControls();
  PointerControls(const PointerControls&) = delete;
  PointerControls& operator=(const PointerControls&) = delete;

  engine::input::InputActionAsset& asset() const { return *asset_; }
  // For whoever shares the actions (the UI input module).
  const std::shared_ptr<engine::input::InputActionAsset>& SharedAsset() const { return asset_; }

  const std::optional<InputBinding>& bindingMask() const { return asset_->BindingMask(); }
  void SetBindingMask(std::optional<InputBinding> mask) { asset_->SetBindingMask(std::move(mask)); }
  const std::optional<std::vector<engine::InputDevice*>>& devices() const {
    return asset_->Devices();
  }
  void SetDevices(std::optional<std::vector<engine::InputDevice*>> list) {
    asset_->SetDevices(std::move(list));
  }
  const std::vector<InputControlScheme>& controlSchemes() const { return asset_->ControlSchemes(); }

  bool Contains(const InputAction& action) const { return asset_->Contains(action); }
  std::vector<InputAction*> Actions() const { return asset_->Actions(); }
  void Enable() { asset_->Enable(); }
  void Disable() { asset_->Disable(); }
  // Null when there is none, unless throwIfNotFound (then std::invalid_argument).
  InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
  int FindBinding(const InputBinding& mask, InputAction*& action) const {
    return asset_->FindBinding(mask, action);
  }

  // Looked up by name on first use; std::out_of_range if the description lacks the scheme.
  const InputControlScheme& MouseScheme();
  const InputControlScheme& PenScheme();
  const InputControlScheme& TouchScheme();

 private:
  static std::shared_ptr<engine::input::InputActionAsset> Load();
  const InputControlScheme& Scheme(int& cache, std::string_view name);

  std::shared_ptr<engine::input::InputActionAsset> asset_;

 public:
  PointerActions pointer;
  UIActions UI;

 private:
  int m_MouseSchemeIndex = -1;
  int m_PenSchemeIndex = -1;
  int m_TouchSchemeIndex = -1;
};

}  // namespace tovu
