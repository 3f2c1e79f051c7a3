#pragma once
// The loaded window of the splash: the game logo filling in, a spinner and one status line
// that follows the loader's progress texts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"

namespace engine::ui {
class Image;
class Sprite;
class Text;
}  // namespace engine::ui

namespace tovu {

class TovuSplashScreen : public engine::Component {
 public:
  float logoDelay = 2;  // seconds before the logo starts filling
  engine::Ref<engine::ui::Image> logoImage;
  bool logoAnimate = false;
  bool isDebugLog = true;
  float speedLoadLogo = 0.05f;  // seconds between two fill steps
  engine::Ref<engine::ui::Text> textLoaded;
  engine::Ref<engine::ui::Image> spinnerProgress;
  std::vector<std::shared_ptr<engine::ui::Sprite>> spriteProgress;  // at least two
  float speedUpdateSpinner = 0.01f;  // seconds between two spinner frames
  // The progress text as the player reads it (the game's languages); empty shows it as it is.
  std::function<std::string(const std::string&)> shownText;

  void UpdateStateLoaded(const std::string& message);
  void Log(const std::string& message) const;

  void Start() override;

 private:
  engine::Routine LogoRoutine();
  engine::Routine SpinnerRoutine();
};

}  // namespace tovu
