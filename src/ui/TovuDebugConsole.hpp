#pragma once
// The debug console: an overlay of the latest log lines, kept from the moment it exists.
// The backquote key shows and hides it; it starts hidden so it never covers a screenshot.
// Lines may come from any thread (the remote configuration logs from its worker), so they
// queue under a lock and reach the label in the next frame.
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

namespace engine::ui {
class Text;
}

namespace tovu {

class TovuDebugConsole : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> label;
  engine::Ref<engine::SceneObject> panel;  // what the key shows and hides
  std::size_t maxLines = 8;

  void SetVisible(bool visible);
  bool Visible() const;
  // The lines kept, oldest first, joined by newlines.
  std::string Content() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Lines {
    std::mutex mutex;
    std::deque<std::string> lines;
    std::size_t max = 8;
    bool changed = false;
  };
  std::shared_ptr<Lines> _lines = std::make_shared<Lines>();
};

}  // namespace tovu
