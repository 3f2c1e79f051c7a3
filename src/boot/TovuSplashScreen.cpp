#include "boot/TovuSplashScreen.hpp"

#include "boot/TovuLoader.hpp"
#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Waits.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "settings/TovuGameSettings.hpp"

namespace tovu {

void TovuSplashScreen::UpdateStateLoaded(const std::string& message) {
  if (textLoaded) textLoaded->text = shownText ? shownText(message) : message;
}

void TovuSplashScreen::Log(const std::string& message) const {
  if (isDebugLog) engine::Log::Info("[TovuSplashScreen]: " + message);
}

void TovuSplashScreen::Start() {
  if (TovuLoader::UpdateStateLoaderFuncList) {
    engine::Ref<TovuSplashScreen> self(this);
    TovuLoader::UpdateStateLoaderFuncList->push_back([self](const std::string& message) {
      if (self) self->UpdateStateLoaded(message);
    });
  }
  // With the video skipped, this is what lets the loader go on.
  if (TovuGameSettings::HasInstance()) TovuGameSettings::Instance()->splashScreenLoaded = true;
  if (logoAnimate) StartRoutine(LogoRoutine());
  StartRoutine(SpinnerRoutine());
}

engine::Routine TovuSplashScreen::LogoRoutine() {
  co_await engine::wait::Seconds(logoDelay);
  while (logoImage && logoImage->fillAmount < 1) {
    // Snapped at the top: a hundred float steps of 0.01 would stop just short of 1.
    float next = logoImage->fillAmount + 0.01f;
    logoImage->fillAmount = next > 0.9999f ? 1.0f : next;
    co_await engine::wait::Seconds(speedLoadLogo);
  }
  co_await engine::wait::Seconds(1.5);
  Log("Logo loaded");
}

engine::Routine TovuSplashScreen::SpinnerRoutine() {
  if (spriteProgress.size() < 2) {
    engine::Log::Error("TovuSplashScreen on \"" + Owner().Name() +
                       "\": the spinner needs at least two sprites, has " +
                       std::to_string(spriteProgress.size()));
    co_return;
  }
  std::size_t index = 0;
  for (;;) {
    if (!Owner().ActiveInHierarchy()) co_return;
    if (spinnerProgress) spinnerProgress->sprite = spriteProgress[index];
    // The last sprite is never shown: the frames are authored so the cycle closes on the first.
    ++index;
    if (index == spriteProgress.size() - 1) index = 0;
    co_await engine::wait::Seconds(speedUpdateSpinner);
  }
}

}  // namespace tovu
