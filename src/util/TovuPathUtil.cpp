/*
 * Turns relative path text into absolute paths under the data folder and takes path text apart.
 * ConvertRelativeToAbsolutePath trims the path, checks it as text and joins it to the root;
 * Resolve adds a check against the real file system, and the existence queries go through it. The
 * file name and extension helpers use the text check alone. GetDirectoryPath,
 * GetDirectoriesOutOfPath and GetPathDirectoryName work purely on the text given and refuse
 * nothing.
 */
#include "util/TovuPathUtil.hpp"

#include <system_error>

#include "engine/DataFolder.hpp"

namespace tovu {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void RefusePathOutsideData(std::string_view path, const char* why) {
  throw fs::filesystem_error(std::string("path leaves the data folder (") + why + ")",
                             fs::path(std::string(path)),
                             std::make_error_code(std::errc::permission_denied));
}

// Refuses a fixed relative path that could reach outside the data folder.
void CheckStaysInData(std::string_view original, std::string_view fixed) {
  // Fixing removes just one leading "/", so "//a" arrives here as "/a" and is refused.
  if (!fixed.empty() && fixed.front() == '/') RefusePathOutsideData(original, "absolute path");
  if (fs::path(std::string(fixed)).has_root_path())
    RefusePathOutsideData(original, "absolute path");
  std::size_t start = 0;
  while (start <= fixed.size()) {
    // Both kinds of slash end a step, and only a whole step equal to ".." is refused: "a/../b"
    // fails, while "a..b" passes.
    std::size_t end = fixed.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = fixed.size();
    if (fixed.substr(start, end - start) == "..") RefusePathOutsideData(original, "\"..\"");
    start = end + 1;
  }
}

std::string_view FileNamePart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string TovuPathUtil::DataRoot() {
  std::string root = engine::DataFolder::Get().generic_string();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

std::string TovuPathUtil::FixRelativePath(std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

std::string TovuPathUtil::ConvertRelativeToAbsolutePath(std::string_view relativePath) {
  const std::string fixed = FixRelativePath(relativePath);
  CheckStaysInData(relativePath, fixed);
  return DataRoot() + std::string(FOLDER_SEPARATOR) + fixed;
}

fs::path TovuPathUtil::Resolve(std::string_view relativePath) {
  fs::path absolute(ConvertRelativeToAbsolutePath(relativePath));
  // A symbolic link inside the folder must not lead out of it either.
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(fs::path(DataRoot()), ec);
  // weakly_canonical accepts a path whose last parts do not exist yet, so files about to be
  // created can be checked too.
  const fs::path real = fs::weakly_canonical(absolute, ec);
  if (!ec) {
    auto r = root.begin();
    auto p = real.begin();
    // Comparing step by step keeps a sibling such as "/data2" from matching the root "/data", as a
    // plain text prefix would.
    for (; r != root.end() && !r->empty(); ++r, ++p)
      if (p == real.end() || *p != *r) RefusePathOutsideData(relativePath, "a link out of it");
  }
  return absolute;
}

// A refused path throws instead of giving false; a missing file gives false.
bool TovuPathUtil::IsFileExists(std::string_view path) {
  return fs::is_regular_file(Resolve(path));
}

bool TovuPathUtil::IsDirectoryExists(std::string_view path) {
  return fs::is_directory(Resolve(path));
}

std::string TovuPathUtil::GetExtension(std::string_view filePath) {
  const std::string absolute = ConvertRelativeToAbsolutePath(filePath);
  // name is a view into absolute, which must stay alive while it is used. "a.tar.gz" gives ".gz",
  // and a name ending in a dot gives "".
  const std::string_view name = FileNamePart(absolute);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return "";
  return std::string(name.substr(dot));
}

std::string TovuPathUtil::GetFileName(std::string_view filePath) {
  return std::string(FileNamePart(ConvertRelativeToAbsolutePath(filePath)));
}

std::string TovuPathUtil::GetFileNameWithoutExtension(std::string_view filePath) {
  const std::string name = GetFileName(filePath);
  // Cuts at the last dot, so "a.tar.gz" gives "a.tar" and ".txt" gives "".
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string TovuPathUtil::GetDirectoryPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return "";
  std::string_view dir = path.substr(0, slash);
  // "a//b" names the folder "a"; "/a" the root.
  while (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
  return std::string(dir);
}

// The path is not fixed first, so a leading "/" makes the first entry an empty string.
std::vector<std::string> TovuPathUtil::GetDirectoriesOutOfPath(std::string_view path) {
  std::vector<std::string> ancestors;
  for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
       slash = path.find('/', slash + 1))
    ancestors.emplace_back(path.substr(0, slash));
  return ancestors;
}

std::string TovuPathUtil::GetPathDirectoryName(std::string_view folderPath) {
  // Without the fix, "a/b/" would end at its slash and give "" instead of "b".
  const std::string fixed = FixRelativePath(folderPath);
  return std::string(FileNamePart(fixed));
}

}  // namespace tovu
