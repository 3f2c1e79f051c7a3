/*
 * Keeps a packet's percentage and announces it as text before setting the loaded flag, so a
 * listener called at 100 can still read Loaded() as false.
 */
#include "ui/TovuPacket.hpp"

#include <sstream>

namespace tovu {

std::string TovuPacket::ProgressLine(const std::string& name, float value) {
  std::ostringstream out;
  out << name << "... " << value << "%";
  return out.str();
}

void TovuPacket::SetProgress(float value) {
  _progress = value;
  handleProgress.Invoke(ProgressLine(namePacket, value));
  if (_progress >= 100) _loaded = true;
}

}  // namespace tovu
