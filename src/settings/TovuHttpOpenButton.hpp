#pragma once
// A button that opens one of the configured outside links in the browser.
#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "settings/TovuGameSettingsSo.hpp"

namespace engine::ui {
class Button;
}

namespace tovu {

class TovuHttpOpenButton : public engine::Component {
 public:
  TovuGameSettingsSo::UrlType type = TovuGameSettingsSo::UrlType::Site;
  engine::Ref<engine::ui::Button> button;

  void OpenUrl();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tovu
