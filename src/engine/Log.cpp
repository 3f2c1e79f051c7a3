#include "engine/Log.hpp"

#include <atomic>
#include <cstdio>

namespace engine {
namespace {
std::atomic<bool> gVerbose{false};
std::atomic<int> gErrors{0};
std::mutex gMutex;  // one line at a time on stderr, captures swapped safely
Log::Capture* gCapture = nullptr;
Log::Listener gListener;
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  if (level == LogLevel::Error) gErrors.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard lock(gMutex);
  bool print = level == LogLevel::Error || gVerbose.load(std::memory_order_relaxed);
  if (gCapture) {
    gCapture->Add(level, text);
    if (!gCapture->alsoPrint_) print = false;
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
  std::lock_guard lock(gMutex);
  gListener = std::move(listener);
}

Log::Capture::Capture(bool alsoPrint) : alsoPrint_(alsoPrint) {
  std::lock_guard lock(gMutex);
  previous_ = gCapture;
  gCapture = this;
}

Log::Capture::~Capture() {
  std::lock_guard lock(gMutex);
  gCapture = previous_;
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
