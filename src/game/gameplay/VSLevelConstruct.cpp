#include "game/gameplay/VSLevelConstruct.hpp"

#include <stdexcept>

#include "core/TovuLog.hpp"
#include "engine/Application.hpp"
#include "engine/Random.hpp"
#include "engine/Resources.hpp"
#include "game/gameplay/LevelDataBase.hpp"

namespace vs {

void VSLevelConstruct::SubsystemRegistration() {
  tovu::TovuLog::Log("VSLevelConstruct", "SubsystemRegistration");
}

void VSLevelConstruct::Initialize() { InstantiateSingleton(true); }

void VSLevelConstruct::Start() {
  TovuSingleton::Start();
  LoadDataBase();
}

void VSLevelConstruct::LoadDataBase() {
  if (loaded_) return;
  loaded_ = true;
  levelObjects.clear();
  auto* db = engine::Resources::Load<LevelDataBase>(LevelDataBase::AssetName);
  if (!db) {
    tovu::TovuLog::LogError(Owner().Name(), "Отсутствует база данных игровых уровней!!!");
    // No level can be built without it: a stop with the reason, never a level that never comes.
    std::string problem = engine::Resources::Problem(LevelDataBase::AssetName);
    if (problem.empty())
      problem = "Settings asset \"" + std::string(LevelDataBase::AssetName) + "\" is missing";
    engine::Application::StopWithError(problem);
    return;
  }
  replayLastLevels = db->replayLastLevels;
  levelObjects.reserve(db->levels.size());
  for (auto& level : db->levels) levelObjects.push_back(&level);
}

int VSLevelConstruct::FirstReplayedLevel() const {
  const int count = LevelCount();
  if (replayLastLevels <= 0 || replayLastLevels >= count) return 0;
  return count - replayLastLevels;
}

Level* VSLevelConstruct::InitLevel(int idLevel) {
  LoadDataBase();  // a generation may come before the first frame
  const int count = LevelCount();
  if (count == 0)
    throw std::out_of_range("VSLevelConstruct.InitLevel: the level database has no levels");
  if (idLevel < 0) idLevel = 0;  // a damaged stored level number starts again at the first level
  Level* level = idLevel <= count - 1 ? levelObjects[static_cast<std::size_t>(idLevel)]
                                      : levelObjects[static_cast<std::size_t>(
                                            engine::Random::Range(FirstReplayedLevel(), count))];
  level->InitLevel();
  return level;
}

}  // namespace vs
