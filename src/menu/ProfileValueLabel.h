#pragma once
// A label that shows one key of the profile as it is now (the chosen track, the game mode),
// with an optional prefix and readable names for stored values ("TimeTrack=TIME TRIAL").

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace engine {
class ComponentRegistry;
class Text;
}  // namespace engine

namespace vorn {

class ProfileValueLabel final : public engine::Component {
 public:
  static void Register(engine::ComponentRegistry& registry);

  std::string key;
  /// True: the key holds an integer; false: a text.
  bool integer = false;
  std::string prefix;
  /// Shown when the key is absent or empty.
  std::string absentText;
  /// "stored=shown" pairs.
  std::vector<std::string> names;
  engine::Handle<engine::Text> label;

  /// The text shown for the key's current value.
  std::string Shown() const;
  void OnFrame() override;
};

}  // namespace vorn
