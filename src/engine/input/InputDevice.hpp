#pragma once
// What every input device has: its kind, a name, an id unique in the run, and the time of its
// latest event. The input system owns the devices and updates them at the start of each frame.
#include <string>

namespace engine {

enum class DeviceKind { Mouse, Keyboard, Touchscreen, Pen };

const char* DeviceKindName(DeviceKind kind);

class InputDevice {
 public:
  InputDevice(DeviceKind kind, std::string name, int id)
      : kind_(kind), name_(std::move(name)), id_(id) {}
  virtual ~InputDevice() = default;
  InputDevice(const InputDevice&) = delete;
  InputDevice& operator=(const InputDevice&) = delete;

  DeviceKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  int Id() const { return id_; }
  // Seconds; negative until the device reported something.
  double LastEventTime() const { return lastEventTime_; }

  // Start of a frame: forget what happened in the previous one.
  virtual void NewFrame() = 0;

 protected:
  void Stamp(double time) { lastEventTime_ = time; }

 private:
  DeviceKind kind_;
  std::string name_;
  int id_;
  double lastEventTime_ = -1;
};

}  // namespace engine
