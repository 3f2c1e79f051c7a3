#pragma once
// The packet the game ships with: everything is already in the build, so loading it is done
// at once and changes neither its progress nor its loaded flag.
#include "ui/TovuPacket.hpp"

namespace tovu {

class LoadPacketBundle : public TovuPacket {
 public:
  static constexpr const char* TypeName = "LoadPacketBundle";
  engine::Task<> Load() override { co_return; }
};

}  // namespace tovu
