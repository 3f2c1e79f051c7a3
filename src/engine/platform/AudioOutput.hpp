#pragma once
// A sound device that plays what the engine's own mixer makes: the device pulls interleaved
// float frames from a callback, on a thread of its own, as fast as it plays them.
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace engine {

struct AudioFormat {
  int frequency = 44100;  // frames per second
  int channels = 2;       // interleaved: left, right
};

// An open device; pulling stops when it is destroyed.
class AudioStream {
 public:
  virtual ~AudioStream() = default;
  // The driver, for the log ("pulseaudio", "dummy").
  virtual std::string DriverName() const = 0;
  // What the device was opened with: the callback fills frames of this shape.
  virtual AudioFormat Format() const = 0;
};

class AudioOutput {
 public:
  // Fills every value of `frames` (frame count = size / channels); runs on the device's thread.
  using Pull = std::function<void(std::span<float> frames)>;

  virtual ~AudioOutput() = default;
  // Opens a device of about the wanted shape and starts pulling. Null, with `error` saying why,
  // when no device (not even a silent stand-in) opens.
  virtual std::unique_ptr<AudioStream> Open(AudioFormat wanted, Pull pull, std::string& error) = 0;
};

}  // namespace engine
