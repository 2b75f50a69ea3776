/*
 * Tests whether a path can be written or read and returns the first problem found as a sentence
 * fragment, or an empty string when there is none. Neither function creates or changes a file.
 */
#include "platform/core/FileChecks.h"

#include <unistd.h>

#include <fstream>

namespace engine {

namespace fs = std::filesystem;

std::string OutputFileProblem(const fs::path& file) {
  if (file.empty()) {
    return "no file name is given";
  }
  // With an error code argument, status() reports failure through its result instead of throwing,
  // and a missing file is simply a status that does not exist.
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (fs::is_directory(status)) {
    return "\"" + file.string() + "\" is a folder, not a file";
  }
  // A bare name such as "out.txt" has no parent path, so the current folder is checked.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const fs::file_status folderStatus = fs::status(folder, error);
  if (!fs::exists(folderStatus)) {
    return "the folder \"" + folder.string() + "\" does not exist (it is not created)";
  }
  if (!fs::is_directory(folderStatus)) {
    return "\"" + folder.string() + "\" is not a folder";
  }
  // Creating a file in a folder needs both write and search permission on it.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return "the folder \"" + folder.string() + "\" is not writable";
  }
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status)) {
      return "\"" + file.string() + "\" is not a plain file";
    }
    if (::access(file.c_str(), W_OK) != 0) {
      return "\"" + file.string() + "\" is not writable";
    }
  }
  return {};
}

std::string InputFileProblem(const fs::path& file) {
  if (file.empty()) {
    return "no file name is given";
  }
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (!fs::exists(status)) {
    return "\"" + file.string() + "\" does not exist";
  }
  if (!fs::is_regular_file(status)) {
    return "\"" + file.string() + "\" is not a plain file";
  }
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    return "\"" + file.string() + "\" cannot be read";
  }
  return {};
}

}  // namespace engine
