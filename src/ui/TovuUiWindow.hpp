#pragma once
// One menu window: the template it is made from and, once made, its instance.
#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"

namespace tovu {

class TovuUiWindow {
 public:
  engine::TemplateRef windowTemplate;

  // Makes the window under parent, hidden.
  void Init(engine::Transform* parent);
  // Shows or hides the window; one never made is skipped.
  void ChangeState(bool state);

  engine::SceneObject* InitWindow() const { return initWindow.Get(); }
  void SetInitWindow(engine::SceneObject* window) { initWindow = window; }

 private:
  engine::Ref<engine::SceneObject> initWindow;
};

void from_json(const nlohmann::json& j, TovuUiWindow& window);

}  // namespace tovu
