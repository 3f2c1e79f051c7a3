#pragma once
// A stored score counter shown as "x" + the short number.
#include <string_view>

#include "engine/Ref.hpp"
#include "engine/ui/Text.hpp"

namespace vs {

class GameStatistics {
 public:
  static constexpr std::string_view StoreKey = "Score";

  GameStatistics(engine::Ref<engine::ui::Text> text, int startValue);

  int Score() const { return score; }
  // Stored at once and shown.
  void SetScore(int value);
  // Shows or hides the text's object.
  void SetEnabled(bool on);

 private:
  int score = 0;
  engine::Ref<engine::ui::Text> uiDisplay;
};

}  // namespace vs
