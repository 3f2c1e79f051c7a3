#pragma once
// The user settings menu: one row per setting of the asset, made on the first frame.
#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Ref.hpp"
#include "settings/TovuUserGameSetup.hpp"

namespace tovu {

class TovuSettingsUi : public engine::Component {
 public:
  engine::TemplateRef setupElementTemplate;  // carries a TovuElementUserSetup
  engine::Ref<engine::SceneObject> contentMenuSetup;

  void LoadListSetup();
  void CreateElement(TovuUserGameSetup* setup);

  void Start() override { LoadListSetup(); }
};

}  // namespace tovu
