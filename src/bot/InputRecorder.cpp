/*
 * Turns the running game's input into recording lines as it happens. Open writes the header, then
 * hooks the clock and the input system; from there each callback formats one line and hands it to
 * Write. Finish unhooks both before it writes the end line, then commits or discards the output.
 */
#include "bot/InputRecorder.hpp"

#include "bot/RecordingClock.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"

namespace bot {

namespace {
using PointerHandler = engine::Delegate<void(const engine::PointerEvent&)>;
using KeyHandler = engine::Delegate<void(const engine::KeyEvent&)>;
}  // namespace

bool InputRecorder::Open(const std::filesystem::path& file, const InputRecording& header,
                         RecordingClock& clock, engine::InputSystem& input) {
  file_ = file;
  if (auto error = out_.Open(file)) {
    engine::Log::Error("Record " + file.string() + ": the file cannot be written: " + *error);
    return false;
  }
  // Seed and freshData come from the caller; the two timing values are replaced by the clock's
  // own, which the reading check below starts from.
  InputRecording first = header;
  first.frameLength = clock.FrameLength();
  first.clockStart = clock.Start();
  frameLength_ = first.frameLength;
  lastNow_ = first.clockStart;
  Write(first.HeaderLine());
  // With a start of 10 and a frame length of 0.5, a reading of 10.5 is skipped, 11.25 is written,
  // and 11.75 is skipped again.
  clock.OnReading([this](std::int64_t frame, double now) {
    // A simulated clock's readings follow from its frame length; only the others are kept.
    if (now != lastNow_ + frameLength_) Write(InputRecording::ClockLine(frame, now));
    lastNow_ = now;
  });
  clock_ = &clock;
  input_ = &input;
  input.pointerEvent += PointerHandler::Bind<&InputRecorder::OnPointer>(this);
  input.keyEvent += KeyHandler::Bind<&InputRecorder::OnKey>(this);
  return true;
}

void InputRecorder::Finish() {
  if (clock_) {
    // The callback captures this, so it must not outlive the recorder.
    clock_->OnReading({});
    clock_ = nullptr;
  }
  if (input_) {
    input_->pointerEvent -= PointerHandler::Bind<&InputRecorder::OnPointer>(this);
    input_->keyEvent -= KeyHandler::Bind<&InputRecorder::OnKey>(this);
    input_ = nullptr;
  }
  if (!out_.IsOpen()) return;
  if (failed_) {
    out_.Discard();  // already reported; the file keeps what it had
    return;
  }
  Write(InputRecording::EndLine(engine::Time::FrameCount()));
  if (auto error = out_.Commit(); error && !failed_)
    engine::Log::Error("Record " + file_.string() + ": writing failed: " + *error);
}

void InputRecorder::OnPointer(const engine::PointerEvent& e) {
  Write(InputRecording::EventLine({engine::Time::FrameCount(), e}));
}

void InputRecorder::OnKey(const engine::KeyEvent& e) {
  Write(InputRecording::EventLine({engine::Time::FrameCount(), e}));
}

void InputRecorder::Write(const std::string& line) {
  // After the first failed append later lines are dropped, so the error is logged once.
  if (failed_ || !out_.IsOpen()) return;
  if (auto error = out_.Append(line + '\n')) {
    failed_ = true;
    engine::Log::Error("Record " + file_.string() + ": writing failed (" + *error +
                       "); the recording is not kept");
  }
}

}  // namespace bot
