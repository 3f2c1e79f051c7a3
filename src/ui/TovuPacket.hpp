#pragma once
// A content packet the splash loads before the game starts. Progress is in percent; reaching
// 100 marks the packet loaded, and nothing here ever clears that again.
#include <string>

#include "engine/Task.hpp"
#include "ui/TovuEventHandle.hpp"

namespace tovu {

class TovuPacket {
 public:
  virtual ~TovuPacket() = default;

  TovuEventHandleString handleProgress;  // "{namePacket}... {progress}%"
  std::string namePacket;

  bool Loaded() const { return _loaded; }
  void SetLoaded(bool loaded) { _loaded = loaded; }
  float Progress() const { return _progress; }
  void SetProgress(float value);

  // Completes when the packet is loaded.
  virtual engine::Task<> Load() = 0;

  // The progress line for a value, the number in its shortest general form ("42", "99.5").
  static std::string ProgressLine(const std::string& name, float value);

 private:
  bool _loaded = false;
  float _progress = 0;
};

}  // namespace tovu
