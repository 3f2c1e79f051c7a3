#include "bot/InputRecording.hpp"

#include <array>
#include <cmath>
#include <fstream>  // IWYU pragma: keep (std::ifstream reads the recording)
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>  // IWYU pragma: keep (some standard libraries need it named)
#include <stdexcept>
#include <system_error>

#include "engine/JsonFields.hpp"
#include "engine/JsonText.hpp"

namespace bot {

namespace {

using engine::PointerEvent;
using nlohmann::json;

// These words are the file format: PointerFrom accepts exactly the same ones, so a change here
// needs the same change there. The return after the switch covers a value outside the enum.
const char* KindName(PointerEvent::Kind k) {
  switch (k) {
    case PointerEvent::Kind::Down:
      return "down";
    case PointerEvent::Kind::Move:
      return "move";
    case PointerEvent::Kind::Up:
      return "up";
  }
  return "move";
}

const char* DeviceName(engine::PointerDevice d) {
  switch (d) {
    case engine::PointerDevice::Mouse:
      return "mouse";
    case engine::PointerDevice::Touch:
      return "touch";
    case engine::PointerDevice::Pen:
      return "pen";
  }
  return "mouse";
}

const char* ButtonName(engine::MouseButton b) {
  switch (b) {
    case engine::MouseButton::None:
      return "none";
    case engine::MouseButton::Left:
      return "left";
    case engine::MouseButton::Right:
      return "right";
    case engine::MouseButton::Middle:
      return "middle";
  }
  return "none";
}

// A field read strictly: a number is checked to be whole and within T before it is narrowed
// (a frame of 1e30 is refused, never converted), and the error names the field.
template <class T>
T Field(const json& j, const char* key) {
  T value{};
  engine::json::Required(j, key, value);
  return value;
}

// Looks the field's text up in the list by exact match. A "kind" of "drag" matches none of the
// three and throws: unknown kind "drag".
template <class E>
E Named(const json& j, const char* key, std::initializer_list<std::pair<const char*, E>> names) {
  const auto value = Field<std::string>(j, key);
  for (const auto& [name, e] : names)
    if (value == name) return e;
  throw std::runtime_error(std::string("unknown ") + key + " \"" + value + "\"");
}

json PointerJson(const PointerEvent& p) {
  json j{{"kind", KindName(p.kind)},
         {"device", DeviceName(p.device)},
         {"id", p.id},
         {"x", p.position.x},
         {"y", p.position.y},
         {"time", p.time},
         {"pressure", p.pressure},
         {"button", ButtonName(p.button)}};
  // Radius and twist are left out when zero. Tilt goes by its flag instead, so a pen held upright
  // with tilt 0, 0 is still recorded as having one.
  if (p.radius.x != 0 || p.radius.y != 0) j["radius"] = {p.radius.x, p.radius.y};
  if (p.hasTilt) j["tilt"] = {p.tilt.x, p.tilt.y};
  if (p.twist != 0) j["twist"] = p.twist;
  return j;
}

PointerEvent PointerFrom(const json& j) {
  PointerEvent p;
  p.kind = Named<PointerEvent::Kind>(j, "kind",
                                     {{"down", PointerEvent::Kind::Down},
                                      {"move", PointerEvent::Kind::Move},
                                      {"up", PointerEvent::Kind::Up}});
  p.device = Named<engine::PointerDevice>(j, "device",
                                          {{"mouse", engine::PointerDevice::Mouse},
                                           {"touch", engine::PointerDevice::Touch},
                                           {"pen", engine::PointerDevice::Pen}});
  p.id = Field<int>(j, "id");
  p.position = {Field<float>(j, "x"), Field<float>(j, "y")};
  p.time = Field<double>(j, "time");
  if (p.time < 0) throw std::runtime_error("negative event time");
  p.pressure = Field<float>(j, "pressure");
  p.button = Named<engine::MouseButton>(j, "button",
                                        {{"none", engine::MouseButton::None},
                                         {"left", engine::MouseButton::Left},
                                         {"right", engine::MouseButton::Right},
                                         {"middle", engine::MouseButton::Middle}});
  // The optional fields are looked for first; when one is absent, p keeps the value it was
  // constructed with.
  if (j.contains("radius")) {
    const auto radius = Field<std::array<float, 2>>(j, "radius");
    p.radius = {radius[0], radius[1]};
  }
  if (j.contains("tilt")) {
    const auto tilt = Field<std::array<float, 2>>(j, "tilt");
    p.hasTilt = true;
    p.tilt = {tilt[0], tilt[1]};
  }
  if (j.contains("twist")) p.twist = Field<float>(j, "twist");
  return p;
}

}  // namespace

std::string InputRecording::HeaderLine() const {
  // Ordered, so the file opens with what it is.
  nlohmann::ordered_json j{
      {"format", Format},           {"version", Version},       {"seed", seed},
      {"frameLength", frameLength}, {"clockStart", clockStart}, {"freshData", freshData}};
  return j.dump();
}

// The library prints a finite double with enough digits to read back as the same value, so a
// stored reading loses nothing.
std::string InputRecording::ClockLine(std::int64_t frame, double now) {
  return json{{"frame", frame}, {"now", now}}.dump();
}

std::string InputRecording::EventLine(const Event& e) {
  json j{{"frame", e.frame}};
  if (const auto* p = std::get_if<PointerEvent>(&e.event)) {
    j["pointer"] = PointerJson(*p);
  } else {
    // An event that is not a pointer event must be a key event; std::get throws if the variant
    // holds anything else.
    const auto& k = std::get<engine::KeyEvent>(e.event);
    j["key"] = {{"code", static_cast<std::int64_t>(k.key)}, {"down", k.down}, {"time", k.time}};
  }
  return j.dump();
}

std::string InputRecording::EndLine(std::int64_t frame) { return json{{"end", frame}}.dump(); }

std::string InputRecording::ToText() const {
  // Clock readings and events merged by frame, a frame's reading before its events.
  std::string out = HeaderLine() + "\n";
  // With readings at frames 3 and 5 and events at 3 and 4, the output is reading 3, event 3, event
  // 4, reading 5. Events keep the order they are stored in, so they must already be sorted by
  // frame or Parse will refuse the text.
  auto clockIt = clock.begin();
  for (const auto& e : events) {
    for (; clockIt != clock.end() && clockIt->first <= e.frame; ++clockIt)
      out += ClockLine(clockIt->first, clockIt->second) + "\n";
    out += EventLine(e) + "\n";
  }
  // Readings later than the last event, or all of them when there are no events.
  for (; clockIt != clock.end(); ++clockIt)
    out += ClockLine(clockIt->first, clockIt->second) + "\n";
  if (endFrame) out += EndLine(*endFrame) + "\n";
  return out;
}

namespace {

constexpr std::size_t kMiB = std::size_t{1024} * 1024;

std::int64_t RecordedFrame(const json& j, const char* key) {
  const auto frame = Field<std::int64_t>(j, key);
  if (frame > InputRecording::kMaxFrames)
    throw std::runtime_error(std::string(key) + " " + std::to_string(frame) + " is past frame " +
                             std::to_string(InputRecording::kMaxFrames) +
                             ", the longest run a recording may hold");
  return frame;
}

double ClockReading(const json& j, const char* key) {
  const auto seconds = Field<double>(j, key);
  if (std::fabs(seconds) > InputRecording::kMaxClockSeconds)
    throw std::runtime_error(std::string(key) + " " + j[key].dump() +
                             " is no clock reading (at most 1e9 seconds either way)");
  return seconds;
}

}  // namespace

InputRecording InputRecording::Parse(const std::string& text) {
  if (text.size() > kMaxBytes)
    throw std::runtime_error("larger than " + std::to_string(kMaxBytes / kMiB) + " MiB");
  InputRecording rec;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool header = false;
  std::int64_t lastFrame = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    try {
      if (line.size() > kMaxLineBytes)
        throw std::runtime_error("longer than " + std::to_string(kMaxLineBytes) + " bytes");
      if (rec.endFrame) throw std::runtime_error("a line after the end line");
      std::string problem;
      const std::optional<json> parsed = engine::json::ParseText(line, problem);
      if (!parsed) throw std::runtime_error(problem);
      const json& j = *parsed;
      if (!j.is_object()) throw std::runtime_error("not a JSON object");
      if (!header) {
        if (!j.contains("format") || j["format"] != Format)
          throw std::runtime_error(
              std::string("not a recording (the first line must name the format \"") + Format +
              "\")");
        if (Field<int>(j, "version") != Version)
          throw std::runtime_error("version " + j["version"].dump() + " is not supported");
        rec.seed = Field<std::uint64_t>(j, "seed");
        rec.frameLength = Field<double>(j, "frameLength");
        if (rec.frameLength < 0) throw std::runtime_error("negative frameLength");
        if (rec.frameLength > kMaxFrameLength)
          throw std::runtime_error("frameLength " + j["frameLength"].dump() +
                                   " is longer than a frame may be (at most 1 s)");
        rec.clockStart = ClockReading(j, "clockStart");
        rec.freshData = Field<bool>(j, "freshData");
        header = true;
        continue;
      }
      if (j.contains("end")) {
        const auto end = RecordedFrame(j, "end");
        if (end < lastFrame) throw std::runtime_error("the end frame comes before the last event");
        rec.endFrame = end;
        continue;
      }
      const auto frame = RecordedFrame(j, "frame");
      if (frame < 1)
        throw std::runtime_error("frame " + std::to_string(frame) + " is before the first frame");
      if (frame < lastFrame)
        throw std::runtime_error("frame " + std::to_string(frame) + " is out of order");
      lastFrame = frame;
      if (j.contains("now")) {
        rec.clock[frame] = ClockReading(j, "now");
      } else if (j.contains("pointer")) {
        try {
          rec.events.push_back({frame, PointerFrom(j["pointer"])});
        } catch (const engine::json::FieldError& e) {
          throw e.Within("pointer");
        }
      } else if (j.contains("key")) {
        const json& k = j["key"];
        engine::KeyEvent key;
        try {
          key = {static_cast<engine::Key>(Field<std::int32_t>(k, "code")), Field<bool>(k, "down"),
                 Field<double>(k, "time")};
        } catch (const engine::json::FieldError& e) {
          throw e.Within("key");
        }
        if (key.time < 0) throw std::runtime_error("negative event time");
        rec.events.push_back({frame, key});
      } else {
        throw std::runtime_error("a line with neither \"now\", \"pointer\" nor \"key\"");
      }
    } catch (const json::exception& e) {
      throw std::runtime_error("line " + std::to_string(number) + ": " + e.what());
    } catch (const std::runtime_error& e) {
      throw std::runtime_error("line " + std::to_string(number) + ": " + e.what());
    }
  }
  if (!header)
    throw std::runtime_error("line " + std::to_string(number + 1) +
                             ": no header line (empty file)");
  return rec;
}

InputRecording InputRecording::Load(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec))
    throw std::runtime_error(file.string() + ": is a folder, not a recording");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be opened");
  // Read in pieces up to the bound: a device or a pipe has no size to look at first.
  std::string text;
  std::array<char, std::size_t{64} * 1024> piece{};
  while (in.read(piece.data(), piece.size()) || in.gcount() > 0) {
    text.append(piece.data(), static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxBytes)
      throw std::runtime_error(file.string() + ": larger than " + std::to_string(kMaxBytes / kMiB) +
                               " MiB");
  }
  if (in.bad()) throw std::runtime_error(file.string() + ": cannot be read");
  try {
    return Parse(text);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

}  // namespace bot
