/*
 * Polls the key-value store for a saving problem and shows or hides a lobby strip to match.
 * AddSaveNotice builds the strip hidden under a holder that carries the component; Update then
 * touches the strip only when the answer differs from the last one shown.
 */
#include "content/game/SaveNotice.hpp"

#include <cctype>

#include "content/game/GameUi.hpp"
#include "content/game/GameUiKit.hpp"
#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/VSUiManager.hpp"

namespace content::game {

namespace {
constexpr engine::Color kStrip = engine::Color::FromRgb(0x8c2f2a);
}

// Forgets the last answer along with hiding the strip; otherwise a lasting problem would compare
// equal and stay hidden.
void SaveNotice::OnEnable() {
  shown_ = false;
  shownReason_.clear();
  if (strip) strip->SetActive(false);
}

void SaveNotice::Update() {
  engine::KeyValueStore* store = engine::Engine::CurrentStore();
  std::string problem = store ? store->ProblemSaving() : "there is no save file";
  const bool show = !problem.empty();
  if (show == shown_ && problem == shownReason_) return;
  shown_ = show;
  shownReason_ = problem;
  if (strip) strip->SetActive(show);
  if (show && reason) {
    // The text is non-empty here because show is true. The unsigned cast matters, as toupper is
    // undefined for negative char values.
    problem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problem[0])));
    reason->text = problem;
  }
}

void AddSaveNotice(const GameUiParts& ui) {
  engine::SceneObject* lobby = ui.manager ? ui.manager->TanksMenu() : nullptr;
  if (!lobby) return;
  engine::SceneObject& holder = Container(lobby->GetTransform(), "saveNotice");
  // Sits on the holder, not the strip, so hiding the strip does not stop the polling.
  auto* notice = holder.AddComponent<SaveNotice>();
  // Below the title and the hint, clear of the buttons at the bottom.
  engine::ui::Image& panel =
      Panel(holder.GetTransform(), "Strip", {0.5f, 1}, {680, 88}, {0, -388}, kStrip, 20);
  panel.raycastTarget = false;
  Label(panel.GetTransform(), "Title", SaveNotice::Title, 30,
        {.anchor = {0.5f, 1}, .size = {660, 40}, .pos = {0, -6}});
  notice->reason = &Label(panel.GetTransform(), "Reason", "", 22,
                          {.anchor = {0.5f, 0}, .size = {660, 36}, .pos = {0, 8}},
                          engine::Color::FromRgb(0xffe3df), FontWeight::Regular);
  notice->strip = &panel.Owner();
  panel.Owner().SetActive(false);
}

}  // namespace content::game
