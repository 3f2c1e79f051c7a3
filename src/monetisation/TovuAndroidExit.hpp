#pragma once
// On Android the back key (escape) quits the application; elsewhere it does nothing.
#include "engine/Component.hpp"

namespace tovu {

class TovuAndroidExit : public engine::Component {
 public:
  void Update() override;
};

}  // namespace tovu
