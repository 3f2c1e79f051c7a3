#include "ui/TovuDebugConsole.hpp"

#include <utility>

#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Text.hpp"

namespace tovu {

namespace {

// Rich-text colour tags are for the editor console; the overlay shows the words only.
std::string Plain(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 7, "<color=") == 0) {
      std::size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        i = close + 1;
        continue;
      }
    }
    if (text.compare(i, 8, "</color>") == 0) {
      i += 8;
      continue;
    }
    out.push_back(text[i++]);
  }
  return out;
}

const char* Prefix(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Warning:
      return "W ";
    case engine::LogLevel::Error:
      return "E ";
    case engine::LogLevel::Info:
      break;
  }
  return "  ";
}

}  // namespace

void TovuDebugConsole::Awake() {
  _lines->max = maxLines > 0 ? maxLines : 1;
  // The listener holds the buffer, not the component: a line logged while the console goes
  // away still has somewhere to land.
  std::weak_ptr<Lines> weak = _lines;
  engine::Log::SetListener([weak](engine::LogLevel level, std::string_view text) {
    auto lines = weak.lock();
    if (!lines) return;
    std::lock_guard lock(lines->mutex);
    lines->lines.push_back(Prefix(level) + Plain(text));
    while (lines->lines.size() > lines->max) lines->lines.pop_front();
    lines->changed = true;
  });
}

void TovuDebugConsole::OnDestroy() { engine::Log::SetListener(nullptr); }

void TovuDebugConsole::SetVisible(bool visible) {
  if (panel) panel->SetActive(visible);
}

bool TovuDebugConsole::Visible() const { return panel && panel->ActiveSelf(); }

std::string TovuDebugConsole::Content() const {
  std::lock_guard lock(_lines->mutex);
  std::string out;
  for (const auto& line : _lines->lines) {
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

void TovuDebugConsole::Update() {
  if (auto* input = engine::InputSystem::Current();
      input && input->GetKeyDown(engine::Key::Backquote))
    SetVisible(!Visible());
  bool changed = false;
  {
    std::lock_guard lock(_lines->mutex);
    changed = std::exchange(_lines->changed, false);
  }
  // No logging in here: the log calls our listener under its own lock.
  if (changed && label) label->text = Content();
}

}  // namespace tovu
