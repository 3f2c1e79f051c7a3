#pragma once
// A buff's cell in the heads-up display: its icon and a gauge of the life left.
#include <memory>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/Image.hpp"

namespace vs {

class VSBuff;

class VSBuffUI : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> iconsBuff;
  engine::Ref<engine::ui::Image> timerBuff;  // filled gauge
  bool isInit = false;
  std::shared_ptr<VSBuff> mybuff;

  void Init(std::shared_ptr<VSBuff> b);
  void Update() override;
};

}  // namespace vs
