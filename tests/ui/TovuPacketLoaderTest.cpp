/*
 * Drives the packet loader through whole passes on simulated time and checks the status texts it
 * sends, the moment it finishes and what it logs. Small packets stand in for real work: one
 * reports progress over two frames, one throws. A recorder has to be attached before LoadPacket,
 * because the first text is sent inside that call. The last tests look at the progress rules of a
 * single packet and at reading a loader from JSON.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/JsonFields.hpp"
#include "engine/Time.hpp"
#include "engine/Waits.hpp"
#include "support/TestWorld.hpp"
#include "ui/LoadPacketBundle.hpp"
#include "ui/TovuPacketLoader.hpp"

using namespace engine;
using testing_support::TestWorld;
using tovu::TovuPacketLoader;

namespace {

// A packet that takes a few frames and reports its progress on the way.
struct SteppedPacket : tovu::TovuPacket {
  // Each value follows a frame wait, so 50 arrives one frame after the load begins and 100 on the
  // next. The second value is what marks the packet loaded.
  engine::Task<> Load() override {
    for (float p : {50.0f, 100.0f}) {
      co_await engine::wait::NextFrame();
      SetProgress(p);
    }
  }
};

struct FailingPacket : tovu::TovuPacket {
  engine::Task<> Load() override {
    co_await engine::wait::NextFrame();
    // Thrown after a suspension, so the error surfaces from the resumed task and not from the call
    // that started the load.
    throw std::runtime_error("packet archive is damaged");
  }
};

// The loader with its status texts and the time of its end written down.
struct Recorded {
  // The listeners capture this, so the recorder has to stay at the same address for as long as the
  // loader may invoke them.
  explicit Recorded(TovuPacketLoader& loader) {
    loader.handleGlobalProgressState.AddListener(
        [this](const std::string& s) { texts.push_back(s); });
    loader.allPacketLoaded.AddListener([this] {
      ++done;
      doneAt = Time::UnscaledTime();
    });
  }
  std::vector<std::string> texts;
  int done = 0;
  // Stays at -1 until the loader finishes, which no real time can be mistaken for.
  double doneAt = -1;
};

TEST(TovuPacketLoaderTest, WithNoPacketsItReportsAnUpToDateClientAfterTwoPauses) {
  TestWorld world{0.05};
  world.OpenEmptyScene();
  TovuPacketLoader loader;  // 250 ms by default
  Recorded recorded(loader);
  const double start = Time::UnscaledTime();
  loader.LoadPacket();
  // Checked before any frame has run, so the first text must come synchronously from LoadPacket.
  EXPECT_EQ(recorded.texts, std::vector<std::string>{"Проверка обновлений..."});
  world.StepSeconds(1);
  EXPECT_EQ(recorded.texts,
            (std::vector<std::string>{"Проверка обновлений...", "Актуальная версия клиента!"}));
  EXPECT_EQ(recorded.done, 1);
  // Two pauses of 250 ms make 0.5 s. Waits end on frame boundaries, so the tolerance is one 0.05 s
  // frame plus a little for rounding.
  EXPECT_NEAR(recorded.doneAt - start, 0.5, 0.051);
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Info, "Start Loaded Pack"));
}

TEST(TovuPacketLoaderTest, PacketLinesReachTheGlobalTextsAndTheEndIsLoadingComplete) {
  TestWorld world;
  world.OpenEmptyScene();
  TovuPacketLoader loader;
  loader.timeDelayMs = 10;
  auto packet = std::make_shared<SteppedPacket>();
  packet->namePacket = "Карты";
  // The bundle reports no progress of its own, so the texts expected below come from the stepped
  // packet and the loader.
  loader.packets = {packet, std::make_shared<tovu::LoadPacketBundle>()};
  Recorded recorded(loader);
  loader.LoadPacket();
  world.StepSeconds(1);
  EXPECT_EQ(recorded.texts, (std::vector<std::string>{"Проверка обновлений...", "Карты... 50%",
                                                      "Карты... 100%", "Загрузка завершена!"}));
  EXPECT_EQ(recorded.done, 1);
  EXPECT_TRUE(packet->Loaded());
  EXPECT_EQ(packet->handleProgress.ListenerCount(), 0u) << "the loader lets go of each packet";
}

TEST(TovuPacketLoaderTest, AFailingPacketEndsThePassWithAnErrorAndNoCompletion) {
  TestWorld world;
  world.OpenEmptyScene();
  TovuPacketLoader loader;
  loader.timeDelayMs = 10;
  // The failing packet stands first, so the expected texts also show that the pass does not carry
  // on to the bundle and its closing text.
  loader.packets = {std::make_shared<FailingPacket>(), std::make_shared<tovu::LoadPacketBundle>()};
  Recorded recorded(loader);
  loader.LoadPacket();
  world.StepSeconds(1);
  EXPECT_EQ(recorded.done, 0);
  EXPECT_EQ(recorded.texts, std::vector<std::string>{"Проверка обновлений..."});
  // The exception does not reach the test. Its message ends up in the error log.
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "packet archive is damaged"));
}

TEST(TovuPacketTest, ProgressOfAHundredOrMoreMarksThePacketLoadedForGood) {
  struct Case {
    float progress;
    bool loaded;
    const char* line;
  };
  const Case cases[] = {{42, false, "Ресурсы... 42%"},
                        {99.5f, false, "Ресурсы... 99.5%"},
                        {100, true, "Ресурсы... 100%"},
                        {120, true, "Ресурсы... 120%"}};
  for (const auto& c : cases) {
    // A new packet for each case, since the loaded mark would carry over from one value to the
    // next.
    tovu::LoadPacketBundle packet;
    packet.namePacket = "Ресурсы";
    std::string line;
    packet.handleProgress.AddListener([&](const std::string& s) { line = s; });
    packet.SetProgress(c.progress);
    EXPECT_EQ(packet.Loaded(), c.loaded) << c.progress;
    EXPECT_EQ(line, c.line);
  }
  tovu::LoadPacketBundle packet;
  packet.SetProgress(100);
  packet.SetProgress(10);
  EXPECT_TRUE(packet.Loaded()) << "a lower value never clears it";
  auto load = packet.Load();
  EXPECT_TRUE(load.IsSucceeded()) << "the bundle's load is done at once";
  // Load leaves the progress where the last SetProgress put it, even though the packet counts as
  // loaded.
  EXPECT_EQ(packet.Progress(), 10);
}

TEST(TovuPacketLoaderTest, TheAssetNamesItsPacketsByTypeAndRejectsUnknownOnes) {
  TovuPacketLoader loader;
  json::Read(nlohmann::json::parse(R"({"timeDelayMs": 100,
      "packets": [{"type": "LoadPacketBundle", "namePacket": "Ресурсы"}]})"),
             loader);
  EXPECT_EQ(loader.timeDelayMs, 100);
  ASSERT_EQ(loader.packets.size(), 1u);
  // The type string in the JSON decides the class that is created, so the cast checks the object
  // itself and not just its fields.
  EXPECT_NE(dynamic_cast<tovu::LoadPacketBundle*>(loader.packets[0].get()), nullptr);
  EXPECT_EQ(loader.packets[0]->namePacket, "Ресурсы");

  TovuPacketLoader bad;
  try {
    json::Read(nlohmann::json::parse(
                   R"({"packets": [{"type": "LoadPacketBundle"}, {"type": "Downloader"}]})"),
               bad);
    FAIL() << "an unknown packet type must not load";
  } catch (const json::FieldError& e) {
    // The path counts from zero and points at the second entry, so the valid first packet is not
    // blamed.
    EXPECT_EQ(e.Path(), "packets[1].type");
    EXPECT_NE(e.Problem().find("Downloader"), std::string::npos);
  }
}

}  // namespace
