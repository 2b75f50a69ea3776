#pragma once
// Platform-internal: one linked GL program and its uniform locations, looked
// up by name once. Needs a current GL context.

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::detail {

class GlProgram {
 public:
  /// Compiles and links; on failure logs the driver's message (naming `name`) and valid() is false.
  GlProgram(std::string name, const std::string& vertexSource, const std::string& fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool valid() const { return id_ != 0; }
  unsigned id() const { return id_; }
  const std::string& name() const { return name_; }
  /// Location of a uniform, -1 when the program does not use it.
  int Uniform(std::string_view uniform);
  void Use() const;

  /// Frame and camera this program last received the per-camera uniforms for.
  unsigned long long cameraStamp = 0;

 private:
  std::string name_;
  unsigned id_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace engine::detail
