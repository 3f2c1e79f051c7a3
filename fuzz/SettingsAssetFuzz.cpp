// Bytes as a settings asset, read by every asset reader the game has. Each either names what
// was wrong with a field error or gives a value that keeps to its own range rules; no other
// exception may escape and no rule may be found broken afterwards.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/JsonFields.hpp"
#include "engine/Log.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/buffs/VSBuff.hpp"
#include "game/gameplay/LevelDataBase.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"
#include "game/ui/VSGameSettingsSo.hpp"
#include "game/ui/VSUiSo.hpp"
#include "game/upgrades/Upgrade.hpp"
#include "settings/TovuGameSettingsSo.hpp"
#include "settings/TovuUserGameSettingsSo.hpp"
#include "ui/TovuPacketLoader.hpp"
#include "ui/TovuUiManagerSettings.hpp"

namespace {

void Require(bool rule) {
  if (!rule) std::abort();
}

// Needed beside the range checks because infinity passes a test such as "> 0".
bool Finite(float v) { return std::isfinite(v); }

// Reads the document as T; on success hands the value to check.
template <class T, class Check>
void ReadAs(const nlohmann::json& document, Check check) {
  // A fresh value for each reader, so nothing carries over from one type to the next, and a
  // half-filled one is dropped when the read fails.
  T value;
  try {
    engine::json::Read(document, value);
  } catch (const engine::json::FieldError& e) {
    Require(e.what()[0] != '\0');
    return;
  }
  // Outside the try, so a field error thrown by the check itself would escape and not pass for a
  // refused document.
  check(value);
}

// Walks LevelObjects directly and hands nothing out, so it works on a const database and leaves
// the levels' progress alone.
void CheckLevels(const vs::LevelDataBase& db) {
  Require(!db.levels.empty());
  for (const vs::Level& level : db.levels) {
    Require(level.factorHeals > 0 && level.factorCoins >= 0);
    Require(!level.LevelObjects.empty());
    for (const vs::LevelObject& o : level.LevelObjects) {
      Require(!o.ObjectTemplate.name.empty());
      Require(Finite(o.TimeSpawn) && o.TimeSpawn >= 0);
      Require(o.IdRoad >= 0 && o.IdRoad <= 2);
      Require(vs::IsValidColor(o.colorRoad));
      // An enum can hold a number that none of its names has, so the raw value is checked.
      Require(static_cast<int>(o.Type) >= 0 && static_cast<int>(o.Type) <= 2);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A function-local static runs its initialiser on the first call only, so the layer is named
  // once per process. It stands ahead of the readers, which therefore all run with the name in
  // place.
  static const bool layers = engine::LayerMask::SetLayerName(8, "Tank");
  (void)layers;
  // Error lines are expected here; keep them off stderr.
  engine::Log::Capture quiet(false);
  // Malformed input gives a discarded value and no exception, and comments in the text are
  // skipped.
  const nlohmann::json document =
      nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false,
                            /*ignore_comments=*/true);
  if (document.is_discarded()) return 0;

  // From here the same document goes to one reader after another. ReadAs returns normally when a
  // reader refuses it, so a document that is no buff still reaches the types below.
  ReadAs<vs::VSBuff>(document, [](const vs::VSBuff& b) {
    Require(Finite(b.lifeTime) && b.lifeTime > 0);
    Require(Finite(b.MultiplierValue) && b.MultiplierValue >= 0);
    Require(Finite(b.maxTime()) && b.maxTime() >= 0);
    Require(static_cast<int>(b.TypeBuff) >= 0 && static_cast<int>(b.TypeBuff) <= 3);
    Require(static_cast<int>(b.TypeUseBuff) >= 0 && static_cast<int>(b.TypeUseBuff) <= 1);
  });
  ReadAs<vs::LevelDataBase>(document, CheckLevels);
  ReadAs<vs::ZRGameManagerSO>(document, [](const vs::ZRGameManagerSO& so) {
    Require(Finite(so.tanksRaycastDistance) && so.tanksRaycastDistance > 0);
    // An empty template list passes; only the entries present need a name.
    for (const auto& t : so.tankTemplates) Require(!t.name.empty());
    for (const auto& t : so.towerTemplates) Require(!t.name.empty());
  });
  ReadAs<vs::Upgrade>(document, [](const vs::Upgrade& u) {
    Require(!u.name.empty());
    Require(u.Cost >= 0);
  });
  ReadAs<vs::VSGameSettingsSo>(document, [](const vs::VSGameSettingsSo& so) {
    Require(!so.uiControllerTemplate.name.empty());
  });
  // No rule to check on the value, but an exception other than a field error still escapes and
  // ends the run.
  ReadAs<vs::VSUiSo>(document, [](const vs::VSUiSo&) {});
  ReadAs<tovu::TovuGameSettingsSo>(document, [](const tovu::TovuGameSettingsSo& so) {
    const engine::Color c = so.splashScreenColor;
    // NaN fails both comparisons and infinity one of them, so Finite is not needed here.
    for (float channel : {c.r, c.g, c.b, c.a}) Require(channel >= 0 && channel <= 1);
  });
  ReadAs<tovu::TovuPacketLoader>(document, [](const tovu::TovuPacketLoader& loader) {
    Require(loader.timeDelayMs >= 0);
    for (const auto& packet : loader.packets) Require(packet != nullptr);
  });
  ReadAs<tovu::TovuUserGameSettingsSo>(document, [](const tovu::TovuUserGameSettingsSo& so) {
    std::set<std::string> ids;
    for (const auto& setup : so.setups) {
      // The pointer is tested before Id is read, and the next line relies on that. Setups with ids
      // a, b, a break the rule at the third.
      Require(setup && !setup->Id.empty());
      Require(ids.insert(setup->Id).second);  // one store key per toggle
    }
  });
  ReadAs<tovu::TovuUiManagerSettings>(document, [](const tovu::TovuUiManagerSettings& so) {
    // A group may lack a template name only if nameGroup is empty too: both empty passes, an empty
    // name with nameGroup "Main" does not.
    for (const auto& group : so.groups) Require(!group.name.empty() || group.nameGroup.empty());
  });
  return 0;
}
