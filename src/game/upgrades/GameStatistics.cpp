/*
 * Keeps one score in step in memory, in the store and on a text: the constructor loads it and
 * passes it through SetScore, which writes it straight back.
 */
#include "game/upgrades/GameStatistics.hpp"

#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/SceneObject.hpp"
#include "game/upgrades/VSFormatNum.hpp"

namespace vs {

GameStatistics::GameStatistics(engine::Ref<engine::ui::Text> text, int startValue)
    : uiDisplay(std::move(text)) {
  engine::KeyValueStore* store = engine::Engine::CurrentStore();
  SetScore(store ? store->LoadInt(StoreKey, startValue) : startValue);
}

void GameStatistics::SetScore(int value) {
  score = value;
  if (engine::Engine::Exists())
    if (engine::KeyValueStore* store = engine::Engine::Get().Store())
      store->SaveInt(StoreKey, score);
  // 1500 shows as "x2k", since the short form rounds.
  if (uiDisplay) uiDisplay->text = "x" + VSFormatNum::Format(score);
}

void GameStatistics::SetEnabled(bool on) {
  if (uiDisplay) uiDisplay->Owner().SetActive(on);
}

}  // namespace vs
