#include "engine/AtomicFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/Log.hpp"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string Reason(int error) { return std::strerror(error); }

// What stands at path now: nullopt when it is absent or a regular file, else the refusal.
std::optional<std::string> CheckTarget(const fs::path& path) {
  struct stat info {};
  // lstat examines the link itself; stat would follow it and report on the file it points at.
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return "cannot be looked at: " + Reason(errno);
  }
  if (S_ISLNK(info.st_mode)) return "it is a symbolic link; refusing to write through it";
  if (!S_ISREG(info.st_mode)) return "it exists and is not a regular file";
  return std::nullopt;
}

// The folder's own entry must reach the disk too, or the rename itself may be lost.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // By now the rename has happened and the new contents are in place, so a failure here is only a
  // warning.
  if (fd < 0 || ::fsync(fd) != 0)
    Log::Warning("AtomicFile: the folder " + folder.string() +
                 " could not be flushed to the disk: " + Reason(errno));
  if (fd >= 0) ::close(fd);
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const fs::path& path, std::string_view bytes,
                                               FileAccess access) {
  AtomicFile file;
  if (auto error = file.Open(path, access)) return error;
  if (auto error = file.Append(bytes)) return error;
  return file.Commit();
}

AtomicFile::~AtomicFile() { Discard(); }

std::optional<std::string> AtomicFile::Open(const fs::path& target, FileAccess access) {
  Discard();
  if (target.empty() || !target.has_filename()) return "no file name";
  if (auto refusal = CheckTarget(target)) return refusal;
  static std::atomic<unsigned> counter{0};
  const std::string stem = target.filename().string() + ".tmp-" + std::to_string(::getpid());
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path temp = target;
    temp.replace_filename(stem + "-" + std::to_string(counter++));
    // O_EXCL: a name that is already taken (or a link planted there) is never written through.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    access == FileAccess::OwnerOnly ? 0600 : 0666);
    if (fd >= 0) {
      target_ = target;
      temp_ = std::move(temp);
      fd_ = fd;
      return std::nullopt;
    }
    if (errno != EEXIST) return "cannot create a file beside it: " + Reason(errno);
  }
  return "cannot create a file beside it: every temporary name is taken";
}

std::optional<std::string> AtomicFile::Append(std::string_view bytes) {
  if (fd_ < 0) return "not open";
  if (failure_) return failure_;
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferBytes) return Flush();
  return std::nullopt;
}

std::optional<std::string> AtomicFile::Flush() {
  std::string_view rest = buffer_;
  // write may accept part of the data: if 40000 of 65536 bytes go out, the loop continues with the
  // remaining 25536. An interrupted call is repeated, and a zero return is treated as EIO so the
  // loop cannot spin.
  while (!rest.empty()) {
    ssize_t written = ::write(fd_, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      int error = written < 0 ? errno : EIO;
      buffer_.clear();
      failure_ = "writing failed: " + Reason(error);
      return failure_;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  buffer_.clear();
  return std::nullopt;
}

std::optional<std::string> AtomicFile::Commit() {
  if (fd_ < 0) return "not open";
  std::optional<std::string> error = failure_ ? failure_ : Flush();
  if (!error && ::fsync(fd_) != 0) error = "cannot be flushed to the disk: " + Reason(errno);
  // The descriptor is closed even after an error, but the first error is the one reported.
  // Clearing fd_ next keeps Discard from closing it again.
  if (::close(fd_) != 0 && !error) error = "closing failed: " + Reason(errno);
  fd_ = -1;
  // Checked again: a link that appeared during a long run is refused all the same.
  if (!error) error = CheckTarget(target_);
  if (!error && ::rename(temp_.c_str(), target_.c_str()) != 0)
    error = "cannot replace it: " + Reason(errno);
  if (error) {
    ::unlink(temp_.c_str());
  } else {
    SyncFolder(target_.parent_path());
  }
  temp_.clear();
  failure_.reset();
  return error;
}

void AtomicFile::Discard() {
  buffer_.clear();
  failure_.reset();
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace engine
