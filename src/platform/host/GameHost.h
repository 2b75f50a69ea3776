#pragma once
// Owns a World set up the way the game runs it: every registered type, scene
// files from the data folder, the first scene loaded. The clock is the
// caller's: RunFrames steps the world with a chosen delta, so tests, tools and
// the headless game repeat exactly for a seed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/World.h"

namespace engine {

class ComponentRegistry;

struct GameHostSettings {
  uint32_t seed = 1;
  /// Folder with scenes/ and resources/; empty uses DataDirectory().
  std::filesystem::path dataDirectory;
  /// Called once with the registry so each game library registers its types.
  std::function<void(ComponentRegistry&)> registerTypes;
};

class GameHost {
 public:
  explicit GameHost(GameHostSettings settings);
  ~GameHost();

  World& world() { return *world_; }

  /// Loads a scene at once. False (the reason logged) when it does not exist or failed.
  bool LoadScene(const std::string& name);
  /// Plays scripted input (--script FILE, docs/input-scripts.md); its frame numbers count from
  /// the first frame of the run.
  /// False (logged) when the file cannot be read.
  bool PlayInputScript(const std::filesystem::path& file);
  /// Runs frames of `deltaSeconds` until `frames` ran or the game asked to quit; returns frames run.
  int RunFrames(int frames, float deltaSeconds);

  /// The content folder: $VORN_DATA_DIR when set, else the source tree's data/ folder.
  static std::filesystem::path DataDirectory();

 private:
  std::unique_ptr<World> world_;
};

}  // namespace engine
