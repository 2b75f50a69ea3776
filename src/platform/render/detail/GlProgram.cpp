/*
 * Builds one GL program from a vertex and a fragment source in the constructor and answers uniform
 * lookups from a per-program cache. A failed compile or link logs the driver's text, deletes the
 * objects made so far and leaves id_ at 0, which valid() reports. The destructor deletes the
 * program, so the GL context has to outlive the object.
 */
#include "platform/render/detail/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/core/Log.h"

namespace engine::detail {
namespace {

GLuint Compile(const std::string& name, GLenum stage, const std::string& source) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // A driver may report a length of 0. The buffer still holds one zeroed char then, so
    // log.data() stays a terminated string.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    Log::Error("The " + std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage of shader \"" + name +
               "\" did not compile: " + std::string(log.data()));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(std::string name, const std::string& vertexSource, const std::string& fragmentSource)
    : name_(std::move(name)) {
  // The constructor parameter has been moved from by now, so name_ supplies the name for the
  // messages.
  const GLuint vertex = Compile(name_, GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = Compile(name_, GL_FRAGMENT_SHADER, fragmentSource);
  // Both stages are compiled before this test, so one run logs the errors of both.
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // Attribute bindings take effect at link time, so they have to come before glLinkProgram.
  glBindAttribLocation(program, 0, "aPosition");
  glBindAttribLocation(program, 1, "aNormal");
  glBindAttribLocation(program, 2, "aUv");
  glBindAttribLocation(program, 3, "aColor");
  glLinkProgram(program);
  // GL keeps an attached shader alive until its program is deleted, so this drops just our
  // handles, on the failure path too.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(program, length, nullptr, log.data());
    Log::Error("The shader \"" + name_ + "\" did not link: " + std::string(log.data()));
    glDeleteProgram(program);
    return;
  }
  id_ = program;
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

int GlProgram::Uniform(std::string_view uniform) {
  auto found = locations_.find(std::string(uniform));
  if (found != locations_.end()) {
    return found->second;
  }
  const std::string key(uniform);
  // A missing name caches its -1 as well and is not asked for again; glUniform calls ignore
  // location -1.
  const int location = id_ ? glGetUniformLocation(id_, key.c_str()) : -1;
  locations_.emplace(key, location);
  return location;
}

void GlProgram::Use() const { glUseProgram(id_); }

}  // namespace engine::detail
