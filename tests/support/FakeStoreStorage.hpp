#pragma once
// A store's storage in memory for tests of the store's own contract: what Open finds can be
// set beforehand, a write can be made to fail (a full disk), and what was kept can be read.
// With `later` set it finishes its writes only when the test says, as a browser's database does.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/StoreStorage.hpp"

namespace test_support {

class FakeStoreStorage : public engine::platform::StoreStorage {
 public:
  // What the test sees and steers; it outlives the storage the store owns.
  struct Shared {
    engine::platform::StoreOpening opening;  // handed out by Open
    std::map<std::string, engine::platform::StoredValue> kept;
    bool full = false;  // every write fails as on a full disk
    int writes = 0;     // writes tried
    int goodCopies = 0;
    bool later = false;  // writes are only handed over, and finished by FinishOldest
    std::deque<std::vector<engine::platform::StoreChange>> inFlight;
    engine::platform::StoreFinishedWrites finished;  // not yet taken by the store

    // The oldest write handed over ends: kept, or failed as on a full quota.
    void FinishOldest(bool keep) {
      auto changes = std::move(inFlight.front());
      inFlight.pop_front();
      if (!keep) {
        for (const auto& change : changes) finished.failedKeys.push_back(change.key);
        finished.problem = "the browser's storage for this site is full";
        finished.detail = "QuotaExceededError";
        finished.keptSince = false;
        return;
      }
      Apply(changes);
      finished.keptSince = true;
    }
    void Apply(const std::vector<engine::platform::StoreChange>& changes) {
      for (const auto& change : changes) {
        if (change.value)
          kept[change.key] = *change.value;
        else
          kept.erase(change.key);
      }
    }
  };

  static std::unique_ptr<FakeStoreStorage> Make(std::shared_ptr<Shared> shared) {
    return std::make_unique<FakeStoreStorage>(std::move(shared));
  }
  explicit FakeStoreStorage(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  bool Lock() override { return true; }
  engine::platform::StoreOpening Open() override {
    for (const auto& [key, value] : shared_->opening.values) shared_->kept[key] = value;
    return shared_->opening;
  }
  engine::platform::StoreWriteResult Write(
      const std::vector<engine::platform::StoreChange>& changes) override {
    ++shared_->writes;
    if (shared_->full) return {false, "the disk is full", "database or disk is full (code 13)"};
    if (shared_->later) {
      shared_->inFlight.push_back(changes);
      return {true, "", "", true};
    }
    shared_->Apply(changes);
    return {true, "", ""};
  }
  engine::platform::StoreFinishedWrites TakeFinishedWrites() override {
    return std::exchange(shared_->finished, {});
  }
  void Flush() override {}
  bool KeepLastGoodCopy() override {
    ++shared_->goodCopies;
    return true;
  }
  std::string Name() const override { return "fake.db"; }

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace test_support
