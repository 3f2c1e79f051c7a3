#pragma once
// Paths relative to the player's data folder, with "/" as the one separator. A path that would
// lead out of the data folder (a ".." step, an absolute path once fixed) is refused with a
// std::filesystem::filesystem_error naming it: nothing outside the folder is reached.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tovu {

class TovuPathUtil {
 public:
  static constexpr std::string_view FOLDER_SEPARATOR = "/";

  // The player's data folder (the engine's), with "/" separators.
  static std::string DataRoot();
  // path without one leading and one trailing "/" ("/" alone gives "").
  static std::string FixRelativePath(std::string_view path);
  // DataRoot() + "/" + FixRelativePath(relativePath); refused when it leaves the data folder.
  static std::string ConvertRelativeToAbsolutePath(std::string_view relativePath);
  // The same as a filesystem path, checked once more after symbolic links are followed.
  static std::filesystem::path Resolve(std::string_view relativePath);

  // Whether a file or a folder is at the relative path.
  static bool IsFileExists(std::string_view path);
  static bool IsDirectoryExists(std::string_view path);

  // Of the path made absolute: ".txt" (with the dot; "" for none), "c.txt", "c".
  static std::string GetExtension(std::string_view filePath);
  static std::string GetFileName(std::string_view filePath);
  static std::string GetFileNameWithoutExtension(std::string_view filePath);
  // The folder part of path as given: "a/b" for "a/b/c.txt", "" when it has none.
  static std::string GetDirectoryPath(std::string_view path);
  // The ancestor folders of a relative path, outermost first: "a", "a/b" for "a/b/c.txt"; a
  // trailing "/" makes the whole path the last one; none for a path without "/".
  static std::vector<std::string> GetDirectoriesOutOfPath(std::string_view path);
  // The last part of the fixed path: "c" for "/a/b/c/".
  static std::string GetPathDirectoryName(std::string_view folderPath);
};

}  // namespace tovu
