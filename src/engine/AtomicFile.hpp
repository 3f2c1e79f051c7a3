#pragma once
// Output files that are replaced whole or not at all. The bytes go to a new file beside the
// target, are flushed to the disk, and only then renamed over the target, so a crash, a kill or
// a full disk leaves the old file or the new one, never half of one. A target that is a
// symbolic link is refused rather than followed: writing must never truncate whatever a link
// happens to point at.
//
// Failures come back as what was wrong, without the file's name (the caller's line names it).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Who may read a file written here: anyone (as the umask allows), or its owner alone (a file
// that holds what a server sent, which may carry private values).
enum class FileAccess { Shared, OwnerOnly };

// Replaces path with bytes; nullopt when done, else what was wrong.
[[nodiscard]] std::optional<std::string> WriteFileAtomically(
    const std::filesystem::path& path, std::string_view bytes,
    FileAccess access = FileAccess::Shared);

// The same, for a file written piece by piece over a run. Until Commit the target keeps what it
// had; a run that dies leaves what it wrote so far in the temporary file (TARGET.tmp-PID-N).
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();  // an uncommitted file is removed; the target keeps what it had
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file beside target. Refuses a target that exists and is a symbolic
  // link or anything but a regular file.
  [[nodiscard]] std::optional<std::string> Open(const std::filesystem::path& target,
                                                FileAccess access = FileAccess::Shared);
  // Appends bytes (buffered; written out in large pieces). Once a write has failed, the file
  // stays failed: Append and Commit answer with that failure and the target is never replaced.
  [[nodiscard]] std::optional<std::string> Append(std::string_view bytes);
  // Writes out the rest, flushes it to the disk and renames it over the target.
  [[nodiscard]] std::optional<std::string> Commit();
  // Removes the temporary file; the target keeps what it had.
  void Discard();

  bool IsOpen() const { return fd_ >= 0; }
  const std::filesystem::path& Target() const { return target_; }
  const std::filesystem::path& TemporaryPath() const { return temp_; }

 private:
  static constexpr std::size_t kBufferBytes = std::size_t{64} * 1024;

  std::optional<std::string> Flush();

  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::string buffer_;
  std::optional<std::string> failure_;
  int fd_ = -1;
};

}  // namespace engine
