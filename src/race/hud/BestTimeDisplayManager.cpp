/*
 * Copies a scene's saved best time from the profile to a label, on request or once at start. It
 * reads the same BestTimeKey entry that VornUIBestTime writes, so both must keep using that key.
 */
#include "race/hud/BestTimeDisplayManager.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/store/ProfileStore.h"
#include "profile/ProfileKeys.h"

namespace vorn {

void BestTimeDisplayManager::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<BestTimeDisplayManager>("BestTimeDisplayManager")
      .Field("bestTimeText", &BestTimeDisplayManager::bestTimeText)
      .Field("showOwnSceneOnStart", &BestTimeDisplayManager::showOwnSceneOnStart);
}

void BestTimeDisplayManager::OnStart() {
  if (showOwnSceneOnStart) DisplayBestTimeForScene(world().scenes().activeScene().name);
}

// Does nothing without a label. The text is a snapshot: a record saved later appears after another
// call.
void BestTimeDisplayManager::DisplayBestTimeForScene(const std::string& sceneName) {
  engine::Text* label = bestTimeText.Get();
  if (!label) return;
  label->text = engine::ProfileStore::Default().GetString(ProfileKeys::BestTimeKey(sceneName), ProfileKeys::kNoBestTime);
}

}  // namespace vorn
