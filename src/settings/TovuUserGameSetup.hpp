#pragma once
// One on/off user setting: the store key it is kept under, the label the menu shows, its state
// and the event that hears every new state.
#include <string>

#include "ui/TovuEventHandle.hpp"

namespace tovu {

class TovuUserGameSetup {
 public:
  std::string Id;
  std::string Name;
  TovuEventHandleBool StateChange;

  bool State() const { return state; }
  // Stores the state, saves it under Id, logs it and tells StateChange.
  void SetState(bool states);
  // The state saved under Id (true when none is).
  void InitSetup();

 private:
  bool state = false;
};

}  // namespace tovu
