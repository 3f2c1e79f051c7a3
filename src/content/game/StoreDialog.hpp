#pragma once
// The desktop store's purchase dialog: the product, its price, Buy and Cancel, and a payment
// that fails on purpose (for testing). One canvas kept across scenes, over the game's panels.
// Below the dialog a short notice tells how a purchase ended (a failure, a thank-you).
#include <memory>
#include <string>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "services/purchases/DesktopStore.hpp"

namespace engine::ui {
class Text;
}

namespace content::game {

class StoreDialog : public engine::Component {
 public:
  static constexpr const char* CanvasName = "StoreDialogCanvas";
  static constexpr int SortingOrder = 90;

  std::weak_ptr<services::DesktopStore> store;
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Text> description;
  engine::Ref<engine::ui::Text> price;

  // Shows the dialog for the request, making its canvas first if need be.
  static void Open(const std::weak_ptr<services::DesktopStore>& store,
                   const services::DesktopStore::DialogRequest& request);
  void Answer(services::DesktopStore::Answer answer);

  // A line over the game for NoticeSeconds of real time, in the player's language.
  static void ShowNotice(const std::string& english);
  static constexpr float NoticeSeconds = 3;
  engine::Ref<engine::SceneObject> notice;
  engine::Ref<engine::ui::Text> noticeText;

  void Update() override;

 private:
  float noticeLeft_ = 0;
};

}  // namespace content::game
