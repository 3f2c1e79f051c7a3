#pragma once
// Files and folders under the player's data folder. Every path is relative to it (see
// TovuPathUtil: "/" separators, and nothing outside the folder is ever reached). Missing parent
// folders are made on the way. Text is UTF-8 without a byte-order mark. Failures of the file
// system come back as std::filesystem::filesystem_error naming the path.
#include <string>
#include <string_view>
#include <vector>

namespace tovu {

class TovuFilesUtil {
 public:
  // The fixed path; with createFolders, its ancestor folders are made first.
  static std::string FixRelativePath(std::string_view path, bool createFolders);
  // Makes every ancestor folder of path that is missing, outermost first.
  static void CreatePathFolders(std::string_view path);
  // Makes the file empty (creating it if needed).
  static void CreateFile(std::string_view path);
  // Removes the file if there is one.
  static void DeleteFile(std::string_view path);
  static bool IsFileExists(std::string_view path);
  static bool IsDirectoryExists(std::string_view path);

  // Replaces the file's content whole (never half-written).
  static void Write(std::string_view path, std::string_view contents);
  // The same, one line per string, each ended by "\n".
  static void WriteAllLines(std::string_view path, const std::vector<std::string>& contents);
  // The whole text ("" when there is no file); a leading byte-order mark is dropped.
  static std::string Read(std::string_view path);
  // The lines ("\n", "\r\n" or "\r" ends one; none when there is no file).
  static std::vector<std::string> ReadAllLines(std::string_view path);

  // Copies over whatever is at destPath; nothing when the source is missing or the two paths are
  // the same text.
  static void CopyFile(std::string_view srcPath, std::string_view destPath);
  // Copies the folder tree at srcPath into destPath (files overwritten). A destination inside
  // the source is refused.
  static void CopyDirectory(std::string_view srcPath, std::string_view destPath);
  static void CreateDirectory(std::string_view path);
  // Removes the folder with everything in it; a missing folder is an error, and so is the data
  // folder itself (it holds the player's store).
  static void DeleteDirectory(std::string_view folderPath);
  // Absolute paths of the folder's immediate subfolders, in name order.
  static std::vector<std::string> GetDirectories(std::string_view folderPath);
};

}  // namespace tovu
