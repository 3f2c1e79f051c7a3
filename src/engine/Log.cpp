/*
 * Sends a log line, under one mutex, to stderr, to one capture and to the listener. The capture is
 * the head of a linked list: the current engine's, or gCapture when there is no engine or its list
 * is empty. Captures join a list in their constructor and leave it in their destructor, while
 * Release detaches a whole list at an engine's end. A capture guards its lines with a mutex of its
 * own; where both are held, the log's is taken first.
 */
#include "engine/Log.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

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
  // Returned by reference so that the constructor can keep the slot's address. Callers hold
  // gLogMutex, which guards the lists.
  Engine* e = Engine::CurrentOrNull();
  return e ? e->logCaptures_ : gCapture;
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  if (level == LogLevel::Error) gErrors.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard lock(gLogMutex);
  // A capture opened without alsoPrint mutes stderr even for errors, but they still count in
  // gErrors.
  bool print = level == LogLevel::Error || gVerbose.load(std::memory_order_relaxed);
  Capture* capture = CaptureSlot();
  if (!capture) capture = gCapture;
  if (capture) {
    capture->Add(level, text);
    if (!capture->alsoPrint_) print = false;
  }
  if (print) {
    // Rich-text colour tags become the terminal's colours, or go where there is no terminal.
    static const bool colourTerminal = isatty(fileno(stderr)) != 0;
    const std::string shown = ForTerminal(text, colourTerminal);
    std::fwrite(shown.data(), 1, shown.size(), stderr);
    std::fputc('\n', stderr);
  }
  // Gets the text with its tags, with gLogMutex still held: a listener that logs, or opens or
  // closes a capture, would lock the same mutex again.
  if (gListener) gListener(level, text);
}

namespace {

// The ANSI colour a rich-text colour name stands for; names the terminal has no colour for
// are shown in the terminal's own.
const char* AnsiColourFor(std::string_view name) {
  struct Named {
    std::string_view name;
    const char* code;
  };
  static constexpr Named kColours[] = {
      {"gray", "\x1b[90m"},    {"grey", "\x1b[90m"},  {"red", "\x1b[31m"},  {"orange", "\x1b[33m"},
      {"yellow", "\x1b[93m"},  {"green", "\x1b[32m"}, {"blue", "\x1b[34m"}, {"cyan", "\x1b[36m"},
      {"magenta", "\x1b[35m"}, {"white", "\x1b[97m"},
  };
  for (const Named& c : kColours)
    if (c.name == name) return c.code;
  return "";
}

}  // namespace

// "<color=red>hit</color>" becomes "hit" without colour. A colour name missing from the table
// still has its tag removed, and an opening tag with no '>' is copied as plain text.
std::string Log::ForTerminal(std::string_view text, bool colour) {
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 7, "<color=") == 0) {
      const std::size_t close = text.find('>', i + 7);
      if (close != std::string_view::npos) {
        if (colour) out += AnsiColourFor(text.substr(i + 7, close - i - 7));
        i = close + 1;
        continue;
      }
    }
    if (text.compare(i, 8, "</color>") == 0) {
      if (colour) out += "\x1b[0m";
      i += 8;
      continue;
    }
    out += text[i++];
  }
  return out;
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
  // The slot is remembered, not looked up again later, because another engine may be current when
  // this capture is destroyed.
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
  // Captures may close in any order: one that isn't the newest is unlinked by pointing the next
  // newer one past it.
  for (Capture* c = *owner_; c; c = c->previous_)
    if (c->previous_ == this) {
      c->previous_ = previous_;
      return;
    }
}

void Log::Capture::Release(Capture*& newest) {
  std::lock_guard lock(gLogMutex);
  // With owner_ null the destructor leaves the list alone, so a capture may outlive its engine and
  // its lines stay readable.
  for (Capture* c = newest; c; c = c->previous_) c->owner_ = nullptr;
  newest = nullptr;
}

void Log::Capture::Add(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

// Returns a copy, so the caller can walk it while other threads go on logging.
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
