#pragma once
// Opens the store page of this platform when a newer version of the app is published.
// Bound to a button's click.
#include "engine/Component.hpp"

namespace tovu {

class TovuUpdateGameButton : public engine::Component {
 public:
  void OpenUpdate();
};

}  // namespace tovu
