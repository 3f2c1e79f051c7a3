/*
 * Reads, writes, copies and deletes files and folders inside the data folder. Paths go through
 * TovuPathUtil::Resolve before the disk is touched, and one that leads out of the folder is
 * refused there. Writers then make the missing parent folders through PrepareFilesTarget, and
 * whole-file writes end in one atomic write. Failures are thrown as filesystem_error, but a
 * missing file is not a failure for Read, DeleteFile or CopyFile.
 */
#include "util/TovuFilesUtil.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/AtomicFile.hpp"
#include "util/TovuPathUtil.hpp"

namespace tovu {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowFilesError(const std::string& what, const fs::path& path, std::errc code) {
  throw fs::filesystem_error(what, path, std::make_error_code(code));
}

// The file's absolute path, refused when it leads out of the data folder, with its ancestor
// folders made.
fs::path PrepareFilesTarget(std::string_view path) {
  // Resolved first, so a refused path leaves no folders behind.
  fs::path file = TovuPathUtil::Resolve(path);
  TovuFilesUtil::CreatePathFolders(TovuPathUtil::FixRelativePath(path));
  return file;
}

void WriteWholeFile(std::string_view path, std::string_view bytes) {
  const fs::path file = PrepareFilesTarget(path);
  if (auto failure = engine::WriteFileAtomically(file, bytes))
    ThrowFilesError("cannot write: " + *failure, file, std::errc::io_error);
}

// Path of entry below from, as the same path below to.
fs::path RebasedPath(const fs::path& entry, const fs::path& from, const fs::path& to) {
  // With from = /d/a and to = /d/b, the entry /d/a/x/y.txt becomes /d/b/x/y.txt.
  return to / entry.lexically_relative(from);
}

}  // namespace

std::string TovuFilesUtil::FixRelativePath(std::string_view path, bool createFolders) {
  std::string fixed = TovuPathUtil::FixRelativePath(path);
  TovuPathUtil::Resolve(path);  // refuses a path out of the folder
  if (createFolders) CreatePathFolders(fixed);
  return fixed;
}

void TovuFilesUtil::CreatePathFolders(std::string_view path) {
  TovuPathUtil::Resolve(path);
  for (const std::string& folder : TovuPathUtil::GetDirectoriesOutOfPath(path)) {
    const fs::path dir = TovuPathUtil::Resolve(folder);
    // create_directory makes a single level, so the loop relies on parents being listed before
    // their children. Each level is resolved again before it is made.
    if (!fs::is_directory(dir)) fs::create_directory(dir);
  }
}

void TovuFilesUtil::CreateFile(std::string_view path) {
  const fs::path file = PrepareFilesTarget(path);
  // Opening a link for writing would empty the file it points to, so a link is refused before the
  // stream is opened.
  if (fs::is_symlink(file)) ThrowFilesError("will not follow a link", file, std::errc::io_error);
  // trunc empties a file that already exists; the stream closes it on return.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) ThrowFilesError("cannot create the file", file, std::errc::io_error);
}

void TovuFilesUtil::DeleteFile(std::string_view path) {
  const fs::path file = TovuPathUtil::Resolve(path);
  // symlink_status looks at the entry itself, so a link is removed and its target stays. A folder
  // or a missing path is left alone.
  if (fs::is_regular_file(fs::symlink_status(file)) || fs::is_symlink(file)) fs::remove(file);
}

bool TovuFilesUtil::IsFileExists(std::string_view path) { return TovuPathUtil::IsFileExists(path); }

bool TovuFilesUtil::IsDirectoryExists(std::string_view path) {
  return TovuPathUtil::IsDirectoryExists(path);
}

void TovuFilesUtil::Write(std::string_view path, std::string_view contents) {
  WriteWholeFile(path, contents);
}

// Each line gets a '\n', the last one too, and an empty list writes an empty file.
void TovuFilesUtil::WriteAllLines(std::string_view path, const std::vector<std::string>& contents) {
  std::string text;
  for (const std::string& line : contents) {
    text += line;
    text += '\n';
  }
  WriteWholeFile(path, text);
}

std::string TovuFilesUtil::Read(std::string_view path) {
  const fs::path file = TovuPathUtil::Resolve(path);
  // A missing file reads as "", the same as an empty one; callers that need the difference must
  // ask IsFileExists.
  if (!fs::is_regular_file(file)) return "";
  std::ifstream in(file, std::ios::binary);
  if (!in) ThrowFilesError("cannot read the file", file, std::errc::io_error);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) ThrowFilesError("cannot read the file", file, std::errc::io_error);
  // Drops a UTF-8 byte order mark, which would otherwise become part of the first line.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

std::vector<std::string> TovuFilesUtil::ReadAllLines(std::string_view path) {
  const std::string text = Read(path);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    // Steps over the '\n' of a "\r\n" pair, so the pair counts as one break. "a\r\nb\n\nc" gives
    // "a", "b", "" and "c".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Adds a last line that has no break after it. Text ending in a break gets no extra empty line,
  // so what WriteAllLines wrote comes back with the same count.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

void TovuFilesUtil::CopyFile(std::string_view srcPath, std::string_view destPath) {
  const fs::path source = TovuPathUtil::Resolve(srcPath);
  TovuPathUtil::Resolve(destPath);  // refused before anything is looked at
  // Returns before PrepareFilesTarget runs, so a missing source makes no folders at the
  // destination.
  if (srcPath == destPath || !fs::is_regular_file(source)) return;
  fs::copy_file(source, PrepareFilesTarget(destPath), fs::copy_options::overwrite_existing);
}

void TovuFilesUtil::CopyDirectory(std::string_view srcPath, std::string_view destPath) {
  const fs::path from = TovuPathUtil::Resolve(srcPath);
  const fs::path to = TovuPathUtil::Resolve(destPath);
  FixRelativePath(srcPath, true);
  FixRelativePath(destPath, true);
  const fs::path inside = to.lexically_relative(from);
  // The copy is allowed when the way from source to destination starts by going up. From /d/a, the
  // target /d/c gives "../c" and passes, while /d/a/b gives "b" and /d/a itself gives ".", both
  // refused.
  if (inside.empty() || *inside.begin() != "..")
    ThrowFilesError("cannot copy a folder into itself", to, std::errc::invalid_argument);
  // The whole tree is listed before anything is made.
  std::vector<fs::path> folders, files;
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    // Links are left out of both lists, so nothing they point to is copied.
    if (entry.is_directory() && !entry.is_symlink())
      folders.push_back(entry.path());
    else if (entry.is_regular_file() && !entry.is_symlink())
      files.push_back(entry.path());
  }
  fs::create_directories(to);
  // Folders are made before the files that go into them, and empty folders are copied as well.
  for (const fs::path& folder : folders) fs::create_directories(RebasedPath(folder, from, to));
  for (const fs::path& file : files)
    fs::copy_file(file, RebasedPath(file, from, to), fs::copy_options::overwrite_existing);
}

void TovuFilesUtil::CreateDirectory(std::string_view path) {
  // The helper makes the parents and this call the folder itself; one that already exists is no
  // error.
  fs::create_directories(PrepareFilesTarget(path));
}

void TovuFilesUtil::DeleteDirectory(std::string_view folderPath) {
  const fs::path folder = TovuPathUtil::Resolve(folderPath);
  // Catches a path that is empty or holds just slashes and dots, such as "./", before remove_all
  // could clear the data folder.
  if (TovuPathUtil::FixRelativePath(folderPath).find_first_not_of("/.") == std::string::npos)
    ThrowFilesError("will not delete the data folder itself", folder, std::errc::permission_denied);
  // Checked without following links, so a link to a folder is reported as no such folder and stays
  // in place.
  if (!fs::is_directory(fs::symlink_status(folder)))
    ThrowFilesError("no such folder", folder, std::errc::no_such_file_or_directory);
  fs::remove_all(folder);
}

std::vector<std::string> TovuFilesUtil::GetDirectories(std::string_view folderPath) {
  std::vector<std::string> folders;
  // Lists one level only, as resolved paths rather than in the form the caller gave. A missing
  // folder makes the iterator throw.
  for (const auto& entry : fs::directory_iterator(TovuPathUtil::Resolve(folderPath)))
    if (entry.is_directory()) folders.push_back(entry.path().generic_string());
  // The iterator promises no order, so sorting keeps the result the same from run to run.
  std::sort(folders.begin(), folders.end());
  return folders;
}

}  // namespace tovu
