#pragma once
// Sets or unsets an environment variable for the life of the object, then restores the old value.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace test {

class ScopedEnvironmentVariable {
 public:
  /// A missing value unsets the variable.
  ScopedEnvironmentVariable(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) {
      old_ = old;
    }
    Apply(value);
  }
  ~ScopedEnvironmentVariable() { Apply(old_); }
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace test
