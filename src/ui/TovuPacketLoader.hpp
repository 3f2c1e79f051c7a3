#pragma once
// The settings asset "TovuPacketLoader": the content packets the splash loads, one after the
// other, reporting each status text on handleGlobalProgressState and firing allPacketLoaded
// once all are done.
//
//   {"timeDelayMs": 250, "packets": [{"type": "LoadPacketBundle", "namePacket": "Ресурсы"}]}
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Task.hpp"
#include "ui/TovuEventHandle.hpp"
#include "ui/TovuPacket.hpp"

namespace tovu {

class TovuPacketLoader {
 public:
  static constexpr const char* AssetName = "TovuPacketLoader";

  std::int32_t timeDelayMs = 250;  // pause after each of the loader's own status texts
  TovuEventHandleString handleGlobalProgressState;
  TovuEventHandle<> allPacketLoaded;
  std::vector<std::shared_ptr<TovuPacket>> packets;

  // Starts one pass over the packets and returns at once.
  void LoadPacket();
  void UpdateState(const std::string& state) { handleGlobalProgressState.Invoke(state); }

 private:
  // Keeps the asset alive while it runs only as far as the asset's owner does: settings
  // assets live for the whole run.
  engine::Task<> LoadingRoutine();
};

// "type" names the packet's class; an unknown type is a field error naming it.
void from_json(const nlohmann::json& j, std::shared_ptr<TovuPacket>& packet);
void from_json(const nlohmann::json& j, TovuPacketLoader& loader);

}  // namespace tovu
