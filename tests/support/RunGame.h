#pragma once
// Runs a built executable of the game with arguments and collects its exit code and output.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace test {

struct GameRun {
  int exitCode = -1;
  std::string output;
};

/// Runs VORN_BIN_DIR/<program> with the arguments (already quoted as needed), output and errors
/// together; `environment` ("NAME=value ...") is set for that run only.
inline GameRun RunGame(const std::string& program, const std::string& arguments, const std::string& environment = {}) {
  const std::string command =
      environment + "\"" + std::string(VORN_BIN_DIR) + "/" + program + "\" " + arguments + " 2>&1";
  GameRun result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    return result;
  }
  std::array<char, 4096> buffer{};
  size_t read = 0;
  while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    result.output.append(buffer.data(), read);
  }
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace test
