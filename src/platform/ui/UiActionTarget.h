#pragma once
// A component whose operations the buttons of a scene call by name (ButtonAction): the scene
// names the target object, the operation and an optional text argument, so a menu's wiring is
// scene data like its layout.

#include <string_view>

namespace engine {

class UiActionTarget {
 public:
  virtual ~UiActionTarget() = default;
  /// Runs the named operation; false when this component has no operation of that name.
  virtual bool RunUiAction(std::string_view action, std::string_view argument) = 0;

  /// An argument read as a whole number; text that is not one reads as 0.
  static int ArgumentAsInt(std::string_view argument);
};

}  // namespace engine
