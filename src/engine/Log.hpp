#pragma once
// The engine's log: three sinks (information, warning, error) that go to stderr,
// a switch for the chatty two, and a capture that tests read line by line.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Information and warning lines are printed only when this is on (--verbose).
  // Errors are always printed. Captures see every line regardless.
  static void SetVerbose(bool on);
  // A line as the terminal shows it: the rich-text colour tags ("<color=gray>…</color>") as
  // ANSI colours when colour is true, left out otherwise. Captures keep the line as written.
  static std::string ForTerminal(std::string_view text, bool colour);
  static bool Verbose();

  // Errors written since start-up (or the last reset); a headless run exits non-zero on any.
  static int ErrorCount();
  static void ResetErrorCount();

  // While a capture exists, lines also go into it; printing to stderr can be muted for tests.
  // A capture opened while an engine runs belongs to that engine: it hears the lines written
  // while that engine is current, and nothing once the engine has ended. Lines of an engine
  // without a capture of its own, or of no engine, go to the newest capture opened without one.
  class Capture {
   public:
    explicit Capture(bool alsoPrint = false);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    bool ContainsAt(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear();

   private:
    friend class Log;
    friend class Engine;
    void Add(LogLevel level, std::string_view text);
    // The engine's end: its captures hear nothing more and forget it.
    static void Release(Capture*& newest);
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    bool alsoPrint_;
    Capture** owner_;    // the newest-capture slot this one is listed in; null once released
    Capture* previous_;  // the capture opened before this one in the same slot
  };

  // Extra listener (the in-game debug overlay reads the latest lines through it).
  using Listener = std::function<void(LogLevel, std::string_view)>;
  static void SetListener(Listener listener);

 private:
  static Capture*& CaptureSlot();
};

}  // namespace engine
