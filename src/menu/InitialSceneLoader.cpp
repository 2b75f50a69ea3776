/*
 * Shows a logo over a full-screen backdrop and then loads the next scene, timed by the app's
 * realtime clock and not by when this scene began. The GUI pass draws and works out the logo's
 * alpha, while the frame pass only waits for the end time. Both timing rules are static functions
 * of the time and the two durations, so they can be worked out without a world.
 */
#include "menu/InitialSceneLoader.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/World.h"
#include "platform/ui/Gui.h"
#include "platform/window/Screen.h"

namespace vorn {

void InitialSceneLoader::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<InitialSceneLoader>("InitialSceneLoader")
      .Field("initialLogo", &InitialSceneLoader::initialLogo)
      .Field("logoDisplayTime", &InitialSceneLoader::logoDisplayTime)
      .Field("fadeTime", &InitialSceneLoader::fadeTime)
      .Field("backGroundColor", &InitialSceneLoader::backGroundColor)
      .Field("textureSize", &InitialSceneLoader::textureSize)
      .Field("nextSceneName", &InitialSceneLoader::nextSceneName);
}

// With a fade of 1.5 and a display time of 8, t = 0.75 gives 0.5, t = 5 returns currentAlpha as
// passed in, and t = 10.25 gives 1 - 0.75 / 1.5 = 0.5.
float InitialSceneLoader::LogoAlpha(float t, float logoDisplayTime, float fadeTime, float currentAlpha) {
  // A fade of zero would become a divisor below, so the logo is switched on and off without a
  // ramp.
  if (fadeTime <= 0.0f) {
    return t > logoDisplayTime ? 0.0f : 1.0f;
  }
  if (t < fadeTime) {
    return std::clamp(t / fadeTime, 0.0f, 1.0f);
  }
  if (t > fadeTime + logoDisplayTime) {
    return std::clamp(1.0f - (t - (logoDisplayTime + fadeTime)) / fadeTime, 0.0f, 1.0f);
  }
  return currentAlpha;
}

bool InitialSceneLoader::NextSceneDue(float t, float logoDisplayTime, float fadeTime) {
  // With the default times this turns true just after 8 + 2 * 1.5 = 11 seconds, when the fade-out
  // has reached 0.
  return t - (logoDisplayTime + 2.0f * fadeTime) > 0.0f;
}

void InitialSceneLoader::OnCreate() {
  backGround_ = std::make_shared<engine::Texture2D>(2, 2, backGroundColor.ToColor32());
  backGround_->Apply();
}

void InitialSceneLoader::OnFrame() {
  if (loading_ || !NextSceneDue(world().time().realtimeSinceStartup(), logoDisplayTime, fadeTime)) {
    return;
  }
  // Set before the load, so a load that fails is logged once and not tried again on each frame.
  loading_ = true;
  if (!world().scenes().LoadScene(nextSceneName)) {
    engine::Log::Error("The logo scene cannot go on: there is no scene named \"" + nextSceneName + "\".");
  }
}

void InitialSceneLoader::OnGui() {
  const float w = static_cast<float>(engine::Screen::Of(world()).width());
  const float h = static_cast<float>(engine::Screen::Of(world()).height());
  engine::Gui::DrawTexture({0, 0, w, h}, engine::TextureRef::Of(backGround_), engine::ScaleMode::StretchToFill,
                           backGroundColor);
  tintAlpha_ = LogoAlpha(world().time().realtimeSinceStartup(), logoDisplayTime, fadeTime, tintAlpha_);
  if (initialLogo.empty()) {
    return;
  }
  // Only the alpha is replaced, and the earlier colour is put back at the end so that later GUI
  // drawing is not faded with the logo.
  const engine::Color saved = engine::Gui::color();
  engine::Gui::SetColor(engine::Color(saved.r, saved.g, saved.b, tintAlpha_));
  // At a screen height of 720 the scale is 2/3, so a 250-pixel logo side is drawn about 167 pixels
  // long.
  const float scale = h / 1080.0f;
  const float lw = textureSize.x * scale;
  const float lh = textureSize.y * scale;
  engine::Gui::DrawTexture({(w - lw) * 0.5f, (h - lh) * 0.5f, lw, lh}, initialLogo, engine::ScaleMode::ScaleToFit);
  engine::Gui::SetColor(saved);
}

}  // namespace vorn
