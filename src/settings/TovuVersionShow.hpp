#pragma once
// Shows "v<version>-<A/B group> <update notice> <debug>" on the text label of its object, and
// shows it again whenever the remote configuration changes.
#include <string>

#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/Ref.hpp"
#include "engine/Task.hpp"

namespace engine::ui {
class Text;
}

namespace tovu {

class TovuGameSettings;

class TovuVersionShow : public engine::Component {
 public:
  static std::string LabelText(const TovuGameSettings& settings);
  void UpdateLabel();

  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Task<> Setup(engine::Ref<TovuVersionShow> self);
  engine::Ref<engine::ui::Text> _text;
  engine::Subscription _configUpdated;
};

}  // namespace tovu
