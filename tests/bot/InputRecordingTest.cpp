#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

#include "bot/InputRecording.hpp"
#include "support/TestWorld.hpp"

namespace {

using bot::InputRecording;
using engine::PointerEvent;

InputRecording Sample() {
  InputRecording rec;
  rec.seed = 7;
  rec.frameLength = 1.0 / 60.0;
  rec.clockStart = 0.125;
  rec.clock[3] = 0.1 + 1e-9;  // an uneven frame, kept to the last bit
  PointerEvent down;
  down.kind = PointerEvent::Kind::Down;
  down.device = engine::PointerDevice::Touch;
  down.id = 2;
  down.position = {360.25f, 1000.0f / 3.0f};
  down.time = 1.0 / 3.0;
  PointerEvent click;
  click.kind = PointerEvent::Kind::Up;
  click.button = engine::MouseButton::Right;
  click.time = 0.5;
  PointerEvent pen;
  pen.device = engine::PointerDevice::Pen;
  pen.hasTilt = true;
  pen.tilt = {0.25f, -0.5f};
  pen.twist = 30;
  pen.time = 0.75;
  rec.events = {{2, down}, {3, engine::KeyEvent{engine::Key::S, true, 0.4}}, {3, click}, {9, pen}};
  rec.endFrame = 12;
  return rec;
}

TEST(InputRecordingTest, TextRoundTripKeepsEveryEventClockReadingAndTheEnd) {
  const InputRecording rec = Sample();
  const InputRecording back = InputRecording::Parse(rec.ToText());
  EXPECT_EQ(back.seed, 7u);
  EXPECT_EQ(back.frameLength, rec.frameLength);
  EXPECT_EQ(back.clockStart, 0.125);
  EXPECT_EQ(back.clock, rec.clock);
  EXPECT_EQ(back.endFrame, 12);
  ASSERT_EQ(back.events.size(), 4u);
  // Written again, it is the same text: nothing was lost or rounded.
  EXPECT_EQ(back.ToText(), rec.ToText());
  const auto& down = std::get<PointerEvent>(back.events[0].event);
  EXPECT_EQ(down.position.y, 1000.0f / 3.0f);
  EXPECT_EQ(down.time, 1.0 / 3.0);
  EXPECT_EQ(std::get<engine::KeyEvent>(back.events[1].event).key, engine::Key::S);
  EXPECT_EQ(std::get<PointerEvent>(back.events[2].event).button, engine::MouseButton::Right);
  EXPECT_TRUE(std::get<PointerEvent>(back.events[3].event).hasTilt);
}

TEST(InputRecordingTest, ACutShortRecordingHasNoEnd) {
  InputRecording rec = Sample();
  rec.endFrame.reset();
  // The missing end comes back as an empty optional, not as 0 or as frame 9, where the last event
  // lies.
  EXPECT_FALSE(InputRecording::Parse(rec.ToText()).endFrame.has_value());
}

TEST(InputRecordingTest, BadLinesAreRefusedNamingTheLine) {
  const std::string header = Sample().HeaderLine() + "\n";
  const std::string event =
      R"({"frame":5,"pointer":{"kind":"down","device":"touch","id":1,"x":1,"y":2,"time":0.1,"pressure":1,"button":"none"}})";
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"", "line 1: no header line"},
      {"{\"frame\":1}\n", "line 1: not a recording"},
      {header + "{not json\n", "line 2:"},
      {header + "[1,2]\n", "line 2: not a JSON object"},
      {header + event + "\n" + R"({"frame":4,"now":1.0})" + "\n",
       "line 3: frame 4 is out of order"},
      {header + R"({"frame":0,"now":1.0})" + "\n", "line 2: frame 0 is before the first frame"},
      {header + R"({"frame":2,"pointer":{"kind":"hover"}})" + "\n",
       "line 2: unknown kind \"hover\""},
      {header + R"({"frame":2,"pointer":{"kind":"down","device":"touch"}})" + "\n", "line 2:"},
      {header + R"({"frame":2,"key":{"code":115,"down":true,"time":-1}})" + "\n",
       "line 2: negative event time"},
      {header + R"({"frame":2})" + "\n", "line 2: a line with neither"},
      {header + R"({"end":3})" + "\n" + event + "\n", "line 3: a line after the end line"},
      {R"({"format":"vardo-siege-input","version":99})"
       "\n",
       "line 1: version 99 is not supported"},
      // Numbers beyond their field are refused before they are narrowed, not converted.
      {R"({"format":"vardo-siege-input","version":1e30})"
       "\n",
       "line 1: field version: number 1e+30 out of range"},
      {R"({"format":"vardo-siege-input","version":1,"seed":1e30})"
       "\n",
       "line 1: field seed: number 1e+30 out of range"},
      {R"({"format":"vardo-siege-input","version":1,"seed":-1})"
       "\n",
       "line 1: field seed: number -1 out of range"},
      {R"({"format":"vardo-siege-input","version":1,"seed":2.5})"
       "\n",
       "line 1: field seed: expected whole number, got 2.5"},
      {header + R"({"frame":1e30,"now":1.0})" + "\n", "line 2: field frame: number 1e+30 out"},
      {header + R"({"frame":9223372036854775808.0,"now":1.0})" + "\n",
       "line 2: field frame: number 9.223372036854776e+18 out of range"},
      {header + R"({"end":-1e300})" + "\n", "line 2: field end: number -1e+300 out of range"},
      {header + R"({"frame":2,"key":{"code":1e10,"down":true,"time":1}})" + "\n",
       "line 2: field key.code: number 10000000000.0 out of range"},
      {header + R"({"frame":2,"key":7})" + "\n", "line 2: field key: expected object"},
      {header + R"({"frame":2,"pointer":{"kind":"down","device":"touch","id":1e30}})" + "\n",
       "line 2: field pointer.id: number 1e+30 out of range"},
      {header + R"({"frame":2,"pointer":{"kind":"down","device":"touch","id":1,"x":1e300,"y":0}})" +
           "\n",
       "line 2: field pointer.x: number 1e+300 out of range"},
      {header + R"({"frame":2,"pointer":{"kind":"down","device":"touch","id":1,"x":0,"y":0,)" +
           R"("time":0,"pressure":1,"button":"none","tilt":[1e39,0]}})" + "\n",
       "line 2: field pointer.tilt[0]: number 1e+39 out of range"},
      // A recording is bounded: how long it runs, how long a frame is, what a clock reads,
      // how long a line is and how deep it nests.
      {header + R"({"end":99999999999})" + "\n", "line 2: end 99999999999 is past frame 6000000"},
      {header + R"({"frame":6000001,"now":1.0})" + "\n", "line 2: frame 6000001 is past frame"},
      {R"({"format":"vardo-siege-input","version":1,"seed":1,"frameLength":1e20})"
       "\n",
       "line 1: frameLength 1e+20 is longer than a frame may be"},
      {R"({"format":"vardo-siege-input","version":1,"seed":1,"frameLength":0.01,"clockStart":1e300})"
       "\n",
       "line 1: clockStart 1e+300 is no clock reading"},
      {header + R"({"frame":2,"now":-1e20})" + "\n", "line 2: now -1e+20 is no clock reading"},
      {header + "{\"frame\":2,\"now\":1,\"pad\":\"" + std::string(70000, 'x') + "\"}\n",
       "line 2: longer than 65536 bytes"},
      {header + std::string(100, '[') + std::string(100, ']') + "\n",
       "line 2: nested deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    try {
      InputRecording::Parse(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << e.what() << "\nfor: " << c.text;
    }
  }
}

TEST(InputRecordingTest, LoadNamesTheFile) {
  const auto dir = testing_support::MakeTempDir("vardo-rec");
  const auto file = dir / "broken.rec";
  std::ofstream(file) << Sample().HeaderLine() << "\n{\"frame\":\n";
  try {
    InputRecording::Load(file);
    ADD_FAILURE() << "a broken file was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(file.string() + ": line 2:"), std::string::npos)
        << e.what();
  }
  EXPECT_THROW(InputRecording::Load(dir / "missing.rec"), std::runtime_error);
  // A folder is named as one, and a file without end is read only as far as the bound.
  for (const auto& [file, message] :
       {std::pair<std::filesystem::path, std::string>{dir, "is a folder, not a recording"},
        {"/dev/zero", "larger than 64 MiB"}}) {
    try {
      InputRecording::Load(file);
      ADD_FAILURE() << "accepted " << file;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
