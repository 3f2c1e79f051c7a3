#include "engine/Log.hpp"

#include <atomic>
#include <cstdio>

#include "engine/Engine.hpp"

namespace engine {
namespace {
std::atomic<bool> gVerbose{false};
std::atomic<int> gErrors{0};
std::mutex gLogMutex;              // one line at a time on stderr, captures swapped safely
Log::Capture* gCapture = nullptr;  // the newest capture opened with no engine running
Log::Listener gListener;
}  // namespace

// Where a capture opened now is listed: the current engine's slot, or the one for no engine.
Log::Capture*& Log::CaptureSlot() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->logCaptures_ : gCapture;
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  if (level == LogLevel::Error) gErrors.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard lock(gLogMutex);
  bool print = level == LogLevel::Error || gVerbose.load(std::memory_order_relaxed);
  Capture* capture = CaptureSlot();
  if (!capture) capture = gCapture;
  if (capture) {
    capture->Add(level, text);
    if (!capture->alsoPrint_) print = false;
  }
  if (print) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (gListener) gListener(level, text);
}

void Log::SetVerbose(bool on) { gVerbose = on; }
bool Log::Verbose() { return gVerbose; }
int Log::ErrorCount() { return gErrors; }
void Log::ResetErrorCount() { gErrors = 0; }

void Log::SetListener(Listener listener) {
  std::lock_guard lock(gLogMutex);
  gListener = std::move(listener);
}

Log::Capture::Capture(bool alsoPrint) : alsoPrint_(alsoPrint) {
  std::lock_guard lock(gLogMutex);
  owner_ = &CaptureSlot();
  previous_ = *owner_;
  *owner_ = this;
}

Log::Capture::~Capture() {
  std::lock_guard lock(gLogMutex);
  if (!owner_) return;  // its engine has ended
  if (*owner_ == this) {
    *owner_ = previous_;
    return;
  }
  for (Capture* c = *owner_; c; c = c->previous_)
    if (c->previous_ == this) {
      c->previous_ = previous_;
      return;
    }
}

void Log::Capture::Release(Capture*& newest) {
  std::lock_guard lock(gLogMutex);
  for (Capture* c = newest; c; c = c->previous_) c->owner_ = nullptr;
  newest = nullptr;
}

void Log::Capture::Add(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> Log::Capture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> Log::Capture::Texts(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& l : lines_)
    if (l.level == level) out.push_back(l.text);
  return out;
}

bool Log::Capture::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool Log::Capture::ContainsAt(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

int Log::Capture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& l : lines_)
    if (l.level == level) ++n;
  return n;
}

void Log::Capture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
