#pragma once
// The UI input module: keeps the "UI" action map of its actions asset enabled while it is.
// Without an asset it does nothing.
#include <memory>

#include "engine/Component.hpp"
#include "engine/input/actions/InputActionAsset.hpp"

namespace engine::input {

class UiInputModule : public Component {
 public:
  static constexpr const char* kMapName = "UI";

  std::shared_ptr<InputActionAsset> actionsAsset;

  // The asset's "UI" map, or null.
  InputActionMap* UiMap() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::input
