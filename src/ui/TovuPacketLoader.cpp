/*
 * Walks the packet list in one coroutine, awaiting each packet before starting the next and
 * passing its progress lines on through UpdateState. The from_json functions fill that list from
 * the settings asset. LoadPacket detaches the coroutine, so callers learn of the end through
 * allPacketLoaded.
 */
#include "ui/TovuPacketLoader.hpp"

#include "engine/JsonFields.hpp"
#include "engine/Log.hpp"
#include "engine/Waits.hpp"
#include "ui/LoadPacketBundle.hpp"

namespace tovu {

void TovuPacketLoader::LoadPacket() {
  engine::Log::Info("Start Loaded Pack");
  LoadingRoutine().Forget();
}

engine::Task<> TovuPacketLoader::LoadingRoutine() {
  // The pauses are on real time: they give each status text time on screen, pause or not.
  const double delay = timeDelayMs;
  UpdateState("Проверка обновлений...");
  co_await engine::wait::Milliseconds(delay, true);
  // An empty list still fires allPacketLoaded, so listeners waiting for it go on; with a delay of
  // 250 that comes after two pauses, about 500 ms.
  if (packets.empty()) {
    UpdateState("Актуальная версия клиента!");
    co_await engine::wait::Milliseconds(delay, true);
    allPacketLoaded.Invoke();
    co_return;
  }
  const auto update = TovuEventHandleString::Listener::Bind<&TovuPacketLoader::UpdateState>(this);
  const auto pass = packets;  // a list changed meanwhile does not disturb this pass
  for (const auto& packet : pass) {
    packet->handleProgress.AddListener(update);
    engine::Task<> load = packet->Load();
    co_await load;
    // Without this a later pass would report each line twice. It clears every run-time listener of
    // the packet, not just update.
    packet->handleProgress.RemoveAllListeners();
  }
  UpdateState("Загрузка завершена!");
  co_await engine::wait::Milliseconds(delay, true);
  allPacketLoaded.Invoke();
}

void from_json(const nlohmann::json& j, std::shared_ptr<TovuPacket>& packet) {
  std::string type;
  engine::json::Required(j, "type", type);
  if (type == LoadPacketBundle::TypeName) {
    packet = std::make_shared<LoadPacketBundle>();
  } else {
    throw engine::json::FieldError("type", "unknown packet type \"" + type + "\"");
  }
  // The name is optional; when absent it stays empty and progress lines begin with "... ".
  engine::json::Optional(j, "namePacket", packet->namePacket);
}

void from_json(const nlohmann::json& j, TovuPacketLoader& loader) {
  engine::json::Optional(j, "timeDelayMs", loader.timeDelayMs, engine::json::AtLeast{0});
  engine::json::Optional(j, "packets", loader.packets);
}

}  // namespace tovu
