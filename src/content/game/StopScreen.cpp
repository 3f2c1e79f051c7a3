#include "content/game/StopScreen.hpp"

#include "content/game/GameLook.hpp"
#include "content/game/GameUiKit.hpp"
#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiObjects.hpp"

namespace content::game {

namespace {

// Above every other canvas of the game, the store's dialog included.
constexpr int kStopScreenOrder = 1000;
constexpr engine::Color kStopShade{0.03f, 0.04f, 0.09f, 0.96f};

}  // namespace

void ShowStopScreen(const std::string& message) {
  using namespace engine;
  using namespace engine::ui;
  if (!Engine::Exists() || Engine::Get().FindObject(kStopScreenCanvas)) return;
  SceneObject& canvas =
      CreateCanvas(kStopScreenCanvas, kStopScreenOrder, &Engine::Get().PersistentScene());
  Transform& root = canvas.GetTransform();
  Backdrop(root, "Shade", kStopShade);  // catches every press
  Label(root, "Title", "THE GAME CANNOT GO ON", 38,
        {.anchor = {0.5f, 0.5f}, .size = {640, 80}, .pos = {0, 300}}, palette::kGold);
  Text& what =
      Label(root, "Message", "", 26, {.anchor = {0.5f, 0.5f}, .size = {640, 420}, .pos = {0, 20}},
            Color::White(), FontWeight::Regular);
  what.text = message;  // the file's own words, never translated
  Label(root, "Advice", "Installing the game again puts its files right.", 26,
        {.anchor = {0.5f, 0.5f}, .size = {640, 80}, .pos = {0, -250}}, Color::White(),
        FontWeight::Regular);
  TextButton(root, "StopQuitButton", "QUIT", {0.5f, 0.5f}, {380, 96}, {0, -380},
             palette::kRedButton, [] { Application::Quit(); });
}

}  // namespace content::game
