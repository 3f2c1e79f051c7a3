/*
 * Keeps one day's received flag and the components showing that day, and builds rewards from
 * settings entries through a table of kinds. A kind must be registered before an entry naming it
 * is read. Granting a reward sets the flag first and tells the components afterwards, so they
 * refresh against the new state.
 */
#include "monetisation/TovuDailyRewardSo.hpp"

#include <map>
#include <nlohmann/json.hpp>  // IWYU pragma: keep (iwyu takes json_fwd.hpp for enough)

#include "engine/Engine.hpp"
#include "engine/JsonFields.hpp"
#include "engine/KeyValueStore.hpp"
#include "monetisation/TovuDailyRewardInvolved.hpp"

namespace tovu {

namespace {

// The function-local static is built on first use, so kinds can be registered even during another
// source file's static initialisation. std::less<> allows a lookup by string_view without building
// a string.
std::map<std::string, TovuDailyRewardSo::Factory, std::less<>>& DailyRewardKinds() {
  static std::map<std::string, TovuDailyRewardSo::Factory, std::less<>> kinds;
  return kinds;
}

}  // namespace

std::string TovuDailyRewardSo::ReceivedKey(int day) {
  return "tovu.vs.days_reward.day_" + std::to_string(day) + ".received";
}

void TovuDailyRewardSo::SetReceived(bool value) {
  if (auto* store = engine::Engine::CurrentStore()) store->SaveBool(ReceivedKey(day), value);
  // Set even when there is no store; the flag then lasts only for this run.
  _reseived = value;
}

void TovuDailyRewardSo::LoadReceived() {
  auto* store = engine::Engine::CurrentStore();
  _reseived = store && store->LoadBool(ReceivedKey(day), false);
}

void TovuDailyRewardSo::Register(TovuDailyRewardInvolved& involved) {
  std::erase_if(_involveds, [](const auto& ref) { return !ref; });
  _involveds.emplace_back(&involved);
  involved.Setup(this);
}

void TovuDailyRewardSo::UnRegister(TovuDailyRewardInvolved& involved) {
  std::erase_if(_involveds,
                [&involved](const auto& ref) { return !ref || ref.Get() == &involved; });
}

void TovuDailyRewardSo::GetReward() {
  SetReceived(true);
  // A component told here may unregister itself; walk a copy.
  const auto involveds = _involveds;
  for (const auto& involved : involveds)
    if (involved) involved->OnReward();
}

void TovuDailyRewardSo::Reset() { SetReceived(false); }

void TovuDailyRewardSo::RegisterKind(std::string kind, Factory factory) {
  // Registering a kind a second time replaces its factory.
  DailyRewardKinds()[std::move(kind)] = std::move(factory);
}

bool TovuDailyRewardSo::KindRegistered(std::string_view kind) {
  return DailyRewardKinds().find(kind) != DailyRewardKinds().end();
}

std::unique_ptr<TovuDailyRewardSo> TovuDailyRewardSo::FromEntry(const nlohmann::json& entry) {
  std::string kind;
  engine::json::Required(entry, "kind", kind, engine::json::NonEmpty{});
  auto it = DailyRewardKinds().find(kind);
  if (it == DailyRewardKinds().end())
    throw engine::json::FieldError("kind", "no reward of kind \"" + kind + "\" is known");
  std::unique_ptr<TovuDailyRewardSo> reward = it->second(entry);
  // Read after the factory has run, so the entry's day overrides whatever day the factory left in
  // the reward.
  engine::json::Required(entry, "day", reward->day, engine::json::AtLeast{1});
  return reward;
}

}  // namespace tovu
