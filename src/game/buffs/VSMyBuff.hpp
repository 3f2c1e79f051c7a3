#pragma once
// The buffs in force: their sums per kind (read every frame by shots, tanks, walls and
// pick-ups), their stacking, their cells in the heads-up display, the count-down that only runs
// while a level is played, and the passive buffs kept in the store from one run to the next.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"
#include "engine/SceneObject.hpp"
#include "game/gameplay/GameplayTypes.hpp"

namespace vs {

class VSBuff;

class VSMyBuff : public engine::Component {
 public:
  enum class TypeBuff : std::int32_t {
    SpeedFire = 0,
    BustDamage = 1,
    TimeDilation = 2,
    StarKiller = 3
  };
  enum class TypeUseBuff : std::int32_t { Active = 0, Passive = 1 };

  // One stored passive buff: which template, and when it was last stamped (local time as text).
  struct DataBuff {
    std::int32_t ID = 0;
    std::string TimeOfReceipt;
  };
  // What the store keeps under "DataBuff".
  struct SaveData {
    std::vector<DataBuff> buffSave;
  };

  static constexpr std::string_view StoreKey = "DataBuff";
  // A passive buff lasts one day of wall-clock time from its stamp.
  static constexpr int PassiveLifeSeconds = 86400;

  // The one live component (empty when none).
  static engine::Ref<VSMyBuff> Instance;
  // Where the count-down reads the gameplay state: the gameplay manager unless set (tests).
  static std::function<GameplayState()> gameplayStateSource;

  // Authored.
  engine::TemplateRef cellBuffTemplate;              // a cell: an object carrying a VSBuffUI
  engine::Ref<engine::SceneObject> contentBuff;      // parent of the cells of active buffs
  engine::Ref<engine::SceneObject> ContentPassBuff;  // parent of the cells of passive buffs
  std::vector<VSBuff*> pasBuff;                      // passive templates (assets, kept for the run)

  // Run time.
  std::vector<std::shared_ptr<VSBuff>> buff;  // in force, one per kind, private copies
  std::vector<engine::Ref<engine::SceneObject>> createdCell;

  // Summed MultiplierValue of the entries of each kind; 0 when none is in force.
  float SpeedFire() const { return Sum(TypeBuff::SpeedFire); }
  float BustDamage() const { return Sum(TypeBuff::BustDamage); }
  float TimeDilation() const { return Sum(TypeBuff::TimeDilation); }
  float TimeStarKiller() const { return Sum(TypeBuff::StarKiller); }

  // Grants a buff: a kind already in force is extended and refilled, otherwise a private copy
  // of b joins the list with a cell of its own.
  void AddBuff(const VSBuff& b);
  // A daily reward: AddBuff, then the passive buffs are stored at once.
  void AddPassBuff(const VSBuff& b);
  // Takes an entry out of force (by identity; an entry not in the list is no error).
  void RemoveBuff(VSBuff& b);
  // The last passive template with that ID, or null.
  VSBuff* pasBuffFromId(int id) const;
  bool isBuff(const VSBuff& b) const;
  // The first entry in force of b's kind, or null.
  VSBuff* myBuff(const VSBuff& b) const;
  void CreateCell(const std::shared_ptr<VSBuff>& b);
  // Destroys every cell and forgets every buff (for scene events; the game never calls it).
  void Clear();

  // The stored text for the passive entries of the list, each stamped with the current time.
  std::string SaveText() const;
  // Restores the passive buffs from the store (done on the first frame).
  void RestorePassiveBuffs();

  // Local date and time as the store keeps them, and back; false for text that is no date.
  static std::string FormatLocalTime(std::chrono::system_clock::time_point t);
  static bool ParseLocalTime(std::string_view text, std::chrono::system_clock::time_point& out);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  float Sum(TypeBuff kind) const;
  void Save() const;
  engine::Routine CountDown();

  engine::RoutineHandle countDown_;
};

std::string_view ToString(VSMyBuff::TypeBuff t);
std::string_view ToString(VSMyBuff::TypeUseBuff t);

}  // namespace vs
