// A scripted session replayed through the real executable: Esc pressed while the first
// tutorial card is up opens no pause panel under it; once the card is closed the same key pauses
// play, and the pause panel is then the one modal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameProcess.hpp"
#include "support/TestWorld.hpp"

namespace {

namespace fs = std::filesystem;

std::string TouchLine(int frame, const char* kind, float x, float y) {
  return R"({"frame":)" + std::to_string(frame) +
         R"(,"pointer":{"button":"none","device":"touch","id":1,"kind":")" + kind +
         R"(","pressure":1.0,"time":)" + std::to_string(frame / 60.0) + R"(,"x":)" +
         std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}}";
}

std::string KeyLine(int frame, bool down) {
  return R"({"frame":)" + std::to_string(frame) + R"(,"key":{"code":27,"down":)" +
         (down ? "true" : "false") + R"(,"time":)" + std::to_string(frame / 60.0) + "}}";
}

// Whether the dumped scene shows the object active ("name :" rather than "name (inactive)").
bool ShownInDump(const std::vector<std::string>& lines, const std::string& name) {
  for (const auto& line : lines)
    if (line.find("- " + name + " :") != std::string::npos) return true;
  return false;
}

class TutorialReplayTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = testing_support::MakeTempDir("vardo-tutorial-replay"); }
  void TearDown() override { fs::remove_all(dir); }

  // PLAY, then Esc while the first card is up; with closeCard, the card's button and Esc again.
  testing_support::GameRun Replay(bool closeCard) {
    const fs::path file = dir / (closeCard ? "closed.rec" : "card.rec");
    std::ofstream out(file);
    out << R"({"format":"vardo-siege-input","version":1,"seed":0,)"
        << R"("frameLength":0.016666666666666666,"clockStart":0.0,"freshData":true})" << '\n';
    // The PLAY button, then Esc at 5.75 s, the first card having come up at about 5 s.
    out << TouchLine(194, "down", 360, 370) << '\n' << TouchLine(197, "up", 360, 370) << '\n';
    out << KeyLine(345, true) << '\n' << KeyLine(348, false) << '\n';
    int end = 420;
    if (closeCard) {
      // The card's GOT IT button, then Esc once play runs again.
      out << TouchLine(400, "down", 360, 770) << '\n' << TouchLine(403, "up", 360, 770) << '\n';
      out << KeyLine(450, true) << '\n' << KeyLine(453, false) << '\n';
      end = 480;
    }
    out << R"({"end":)" << end << "}\n";
    out.close();
    return testing_support::RunGameWith("",
                                        "--headless --replay '" + file.string() + "' --dump-scene");
  }
  fs::path dir;
};

TEST_F(TutorialReplayTest, EscDuringATutorialCardShowsOneModalAtATime) {
  const auto underCard = Replay(false);
  const std::string out = testing_support::Joined(underCard.lines);
  ASSERT_EQ(underCard.exitCode, 0) << out;
  EXPECT_TRUE(ShownInDump(underCard.lines, "OnBoard1")) << out;
  EXPECT_FALSE(ShownInDump(underCard.lines, "panelPauseLevel")) << "no pause panel under the card";

  const auto afterCard = Replay(true);
  const std::string out2 = testing_support::Joined(afterCard.lines);
  ASSERT_EQ(afterCard.exitCode, 0) << out2;
  EXPECT_FALSE(ShownInDump(afterCard.lines, "OnBoard1")) << out2;
  EXPECT_TRUE(ShownInDump(afterCard.lines, "panelPauseLevel")) << "Esc pauses once play runs";
}

}  // namespace
