#include "content/game/SaveNotice.hpp"

#include <cctype>
#include <ctime>

#include "content/game/GameUi.hpp"
#include "content/game/GameUiKit.hpp"
#include "content/game/Texts.hpp"
#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/VSLanguage.hpp"
#include "game/ui/VSUiManager.hpp"

namespace content::game {

namespace {

constexpr engine::Color kStrip = engine::Color::FromRgb(0x8c2f2a);
constexpr engine::Vec2 kStripSize{680, 112};
// In the lobby below its title and hint; elsewhere just under the coins and the level, clear
// of the track the walls come down and of the tanks.
constexpr engine::Vec2 kInLobby{0, -388};
constexpr engine::Vec2 kElsewhere{0, -132};

// "2027-01-04 16:40", in the player's own time.
std::string LocalMinute(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string RecoveryText(const engine::platform::StoreRecovery& recovery) {
  using Kind = engine::platform::StoreRecovery::Kind;
  switch (recovery.kind) {
    case Kind::Restored:
      return vs::VSLanguage::Format(Tr(SaveNotice::Restored), LocalMinute(recovery.copyTime));
    case Kind::Recovered:
      return Tr(SaveNotice::Recovered);
    case Kind::Lost:
      break;
  }
  return Tr(SaveNotice::Lost);
}

}  // namespace

void SaveNotice::OnEnable() {
  shown_ = false;
  shownText_.clear();
  if (strip) strip->SetActive(false);
}

void SaveNotice::Update() {
  engine::KeyValueStore* store = engine::Engine::CurrentStore();
  if (store) store->RetryUnsaved();
  std::string problem = store ? store->ProblemSaving() : "there is no save file";

  // A restored save is told of in the lobby after the start, until the player leaves it.
  const bool inLobby = lobby && lobby->ActiveInHierarchy();
  if (recoveryShowing_ && !inLobby) recoveryTold_ = true;
  const bool recovery = store && store->Recovery() && !recoveryTold_ && inLobby;
  recoveryShowing_ = recovery && problem.empty();

  const bool show = !problem.empty() || recoveryShowing_;
  std::string heading, text;
  if (!problem.empty()) {
    problem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problem[0])));
    heading = Tr(Title);
    text = Tr(problem);
  } else if (recoveryShowing_) {
    heading = Tr(DamagedTitle);
    text = RecoveryText(*store->Recovery());
  }
  const int generation = vs::VSLanguage::Generation();
  if (show == shown_ && text == shownText_ && generation == shownGeneration_ &&
      inLobby == shownInLobby_)
    return;
  shown_ = show;
  shownInLobby_ = inLobby;
  shownText_ = text;
  shownGeneration_ = generation;
  if (strip) {
    strip->SetActive(show);
    if (auto* rect = strip->GetComponent<engine::ui::RectTransform>())
      rect->Place({0.5f, 1}, kStripSize, inLobby ? kInLobby : kElsewhere);
  }
  if (!show) return;
  if (title) title->text = heading;
  if (reason) reason->text = text;
}

void AddSaveNotice(const GameUiParts& ui) {
  if (!ui.canvas) return;
  engine::SceneObject& holder = Container(*ui.canvas, "saveNotice");
  auto* notice = holder.AddComponent<SaveNotice>();
  notice->lobby = ui.manager ? ui.manager->TanksMenu() : nullptr;
  // Below the title and the hint, clear of the buttons and the tanks at the bottom.
  engine::ui::Image& panel =
      Panel(holder.GetTransform(), "Strip", {0.5f, 1}, kStripSize, kInLobby, kStrip, 20);
  panel.raycastTarget = false;
  notice->title = &Label(panel.GetTransform(), "Title", SaveNotice::Title, 30,
                         {.anchor = {0.5f, 1}, .size = {660, 40}, .pos = {0, -6}});
  notice->reason = &Label(panel.GetTransform(), "Reason", "", 22,
                          {.anchor = {0.5f, 0}, .size = {660, 60}, .pos = {0, 8}},
                          engine::Color::FromRgb(0xffe3df), FontWeight::Regular);
  notice->strip = &panel.Owner();
  panel.Owner().SetActive(false);
}

}  // namespace content::game
