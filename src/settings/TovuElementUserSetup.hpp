#pragma once
// One row of the user settings menu: the setting's label and a toggle wired to it. The row
// keeps exactly one binding to its setting however often it is hidden and shown.
#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "settings/TovuUserGameSetup.hpp"
#include "ui/TovuUiToggle.hpp"

namespace engine::ui {
class Text;
}

namespace tovu {

class TovuElementUserSetup : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> nameSetup;
  engine::Ref<TovuUiToggle> toggle;

  void InitElement(TovuUserGameSetup* setup);
  TovuUserGameSetup* CurrentSetup() const { return currentSetup; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Bind();
  TovuUserGameSetup* currentSetup = nullptr;  // lives in the settings asset, kept for the run
};

}  // namespace tovu
