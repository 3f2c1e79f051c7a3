#pragma once
// The buffs in force: their sums per kind (read every frame by shots, tanks, walls and
// pick-ups), their stacking, their cells in the heads-up display, the count-down that only runs
// while a level is played, and the passive buffs kept in the store from one run to the next.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"
#include "engine/RunState.hpp"
#include "engine/SceneObject.hpp"
#include "game/gameplay/GameplayTypes.hpp"
#include "util/TovuTime.hpp"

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
    bool operator==(const DataBuff&) const = default;
  };
  // What the store keeps under "DataBuff".
  struct SaveData {
    std::vector<DataBuff> buffSave;
    bool operator==(const SaveData&) const = default;
  };
  // A stamp read back, to the microsecond: 64 bits hold every year up to 9999 this way, where
  // the clock's own nanoseconds run out in 2262.
  using LocalTime = tovu::TovuTime::Micros;

  static constexpr std::string_view StoreKey = "DataBuff";
  // A passive buff lasts one day of wall-clock time from its stamp.
  static constexpr int PassiveLifeSeconds = 86400;
  // Stamps outside these years are damaged data, not dates a player saved.
  static constexpr int FirstStampYear = 1970;
  static constexpr int LastStampYear = 9999;

  // The one live component (empty when none).
  // The run's (engine/RunState.hpp): each engine starts with none.
  static constexpr engine::RunRef<VSMyBuff> Instance{};
  // Where the count-down reads the gameplay state: the gameplay manager unless set (tests).
  static constexpr engine::RunValue<std::function<GameplayState()>, VSMyBuff> gameplayStateSource{};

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
  // The same from a stored text given here instead of read from the store.
  void RestorePassiveBuffs(std::string_view text);

  // The stored text read back. An entry that cannot be read is reported (key, entry and what
  // was wrong) and left out, the others are kept; empty (and reported) when the text as a whole
  // is no stored list.
  static std::optional<SaveData> ReadSaveText(std::string_view text);
  // The stored form of data: compact, members in declaration order.
  static std::string WriteSaveText(const SaveData& data);
  // Whole seconds of life left to a passive buff stamped at receipt, seen at now: a day less the
  // whole seconds since the stamp (0 or less once expired). A stamp after now (the clock was set
  // back) counts as made now, so nothing restored outlives a freshly stamped buff.
  static long long PassiveLifeLeft(LocalTime receipt, LocalTime now);

  // Local date and time as the store keeps them, and back; false for text that is no date or
  // whose year lies outside FirstStampYear..LastStampYear.
  static std::string FormatLocalTime(std::chrono::system_clock::time_point t);
  static bool ParseLocalTime(std::string_view text, LocalTime& out);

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
