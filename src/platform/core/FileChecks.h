#pragma once
// Checks made before a run starts on the files a command line names, so a run never ends with
// "could not be written" after minutes of work, and never creates folders nobody asked for.

#include <filesystem>
#include <string>

namespace engine {

/// Why `file` cannot be written as asked, or empty when it can: its folder must already exist and
/// be writable, and the file itself, when present, must be a writable plain file.
std::string OutputFileProblem(const std::filesystem::path& file);

/// Why `file` cannot be read, or empty when it can: it must exist, be a plain file and be readable.
std::string InputFileProblem(const std::filesystem::path& file);

}  // namespace engine
