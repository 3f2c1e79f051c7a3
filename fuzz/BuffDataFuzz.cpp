// Bytes as the stored "DataBuff" text. What reads back writes out as a text that reads back the
// same, and restoring it never gives a buff more life than a freshly stamped one.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Systems.hpp"
#include "engine/Time.hpp"
#include "game/buffs/VSBuff.hpp"
#include "game/buffs/VSMyBuff.hpp"
#include "game/gameplay/GameplayTypes.hpp"

namespace {

void Require(bool rule) {
  if (!rule) std::abort();
}

// One headless engine for the whole run, with an empty scene to hold the buff manager.
engine::Engine& World() {
  static engine::Engine* world = [] {
    auto* e = new engine::Engine(std::make_unique<engine::SimulatedClock>(1.0 / 60.0));
    e->SetHeadless(true);
    engine::InstallSystems(*e, engine::SystemsConfig{});
    engine::Engine::RegisterScene("Fuzz", [](engine::Scene&) {});
    e->LoadFirstScene("Fuzz");
    vs::VSMyBuff::gameplayStateSource = [] { return vs::GameplayState::Lobby; };
    return e;
  }();
  return *world;
}

vs::VSBuff Passive(int id, vs::VSMyBuff::TypeBuff kind) {
  vs::VSBuff b;
  b.name = "Passive" + std::to_string(id);
  b.ID = id;
  b.lifeTime = 600;
  b.MultiplierValue = 1;
  b.TypeBuff = kind;
  b.TypeUseBuff = vs::VSMyBuff::TypeUseBuff::Passive;
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vs::VSMyBuff;
  engine::Engine& world = World();
  engine::Log::Capture quiet(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const auto read = VSMyBuff::ReadSaveText(text);
  if (read) {
    const std::string written = VSMyBuff::WriteSaveText(*read);
    const auto again = VSMyBuff::ReadSaveText(written);
    Require(again.has_value() && *again == *read);
    Require(VSMyBuff::WriteSaveText(*again) == written);
  }

  // Templates fresh for every input: the restore writes the life it gives into them.
  using Kind = VSMyBuff::TypeBuff;
  vs::VSBuff templates[] = {Passive(1, Kind::SpeedFire),    Passive(2, Kind::BustDamage),
                            Passive(3, Kind::TimeDilation), Passive(4, Kind::StarKiller),
                            Passive(5, Kind::SpeedFire),    Passive(0, Kind::BustDamage)};
  engine::SceneObject& owner = engine::CreateObject("Buffs");
  auto* manager = owner.AddComponent<VSMyBuff>();
  for (auto& t : templates) manager->pasBuff.push_back(&t);
  manager->RestorePassiveBuffs(text);
  for (const auto& b : manager->buff) {
    Require(b->LifeTime() > 0 && b->LifeTime() <= VSMyBuff::PassiveLifeSeconds);
    Require(b->maxTime() <= VSMyBuff::PassiveLifeSeconds);
  }
  if (!read) Require(manager->buff.empty());
  engine::Destroy(owner);
  world.RunFrames(1);
  return 0;
}
