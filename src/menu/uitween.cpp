/*
 * Plays the entrance of a results panel as a chain of tweens. OnStart spins the wheel and enlarges
 * the banner; the end of that enlargement calls Completion, which brings in the panel, buttons and
 * counters, and the end of the panel's move calls Stars. Each stage therefore depends on the
 * object whose tween ends the one before.
 */
#include "menu/uitween.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"

namespace vorn {

void uitween::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<uitween>("uitween")
      .Field("backPanel", &uitween::backPanel)
      .Field("homeButton", &uitween::homeButton)
      .Field("replayButton", &uitween::replayButton)
      .Field("star1", &uitween::star1)
      .Field("star2", &uitween::star2)
      .Field("star3", &uitween::star3)
      .Field("score", &uitween::score)
      .Field("coins", &uitween::coins)
      .Field("gems", &uitween::gems)
      .Field("colorWheel", &uitween::colorWheel)
      .Field("levelSuccess", &uitween::levelSuccess);
}

void uitween::OnStart() {
  engine::TweenService& tweens = engine::TweenService::Of(world());
  if (engine::GameObject* wheel = colorWheel.Get()) {
    tweens.RotateLocal(*wheel, engine::Vector3::Forward(), -360.0f, 10.0f).SetRepeat(-1);
  }
  if (engine::GameObject* banner = levelSuccess.Get()) {
    // Completion hangs on this tween, so without a banner only the wheel moves. With the delay of
    // 0.5 s and a run of 2 s it comes about 2.5 s after the start.
    tweens.ScaleLocal(*banner, {1.5f, 1.5f, 1.5f}, 2.0f)
        .SetDelay(0.5f)
        .SetEase("easeOutElastic")
        .OnComplete([handle = engine::Handle<uitween>(this)] {
          if (uitween* self = handle.Get()) self->Completion();
        });
    // Runs from 2.0 to 2.7 s, so the banner is already moving while its scaling finishes.
    tweens.MoveLocal(*banner, {-30.0f, 747.0f, 2.0f}, 0.7f).SetDelay(2.0f).SetEase("easeInOutCubic");
  }
}

void uitween::Completion() {
  engine::TweenService& tweens = engine::TweenService::Of(world());
  if (engine::GameObject* banner = levelSuccess.Get()) {
    tweens.ScaleLocal(*banner, {1.0f, 1.0f, 1.0f}, 2.0f).SetDelay(1.7f).SetEase("easeInOutCubic");
  }
  // The stars wait for this move, 0.5 + 0.7 = 1.2 s after Completion begins; without a panel they
  // are not started.
  if (engine::GameObject* panel = backPanel.Get()) {
    tweens.MoveLocal(*panel, {0.0f, -267.0f, 0.0f}, 0.7f)
        .SetDelay(0.5f)
        .SetEase("easeOutCirc")
        .OnComplete([handle = engine::Handle<uitween>(this)] {
          if (uitween* self = handle.Get()) self->Stars();
        });
  }
  // The rising delays make the buttons pop one after the other, and the counters below follow in
  // the same way.
  const std::pair<engine::GameObject*, float> buttons[] = {{homeButton.Get(), 0.8f}, {replayButton.Get(), 0.9f}};
  for (const auto& [button, delay] : buttons) {
    if (button) tweens.ScaleLocal(*button, {1.0f, 1.0f, 1.0f}, 2.0f).SetDelay(delay).SetEase("easeOutElastic");
  }
  const std::pair<engine::GameObject*, float> counters[] = {{score.Get(), 1.0f}, {coins.Get(), 1.1f}, {gems.Get(), 1.2f}};
  for (const auto& [counter, delay] : counters) {
    if (!counter) continue;
    engine::CanvasGroup* group = counter->GetComponent<engine::CanvasGroup>();
    // The fade works on a canvas group, so a counter that has none gets one first.
    if (!group) group = counter->AddComponent<engine::CanvasGroup>();
    tweens.Alpha(*group, 1.0f, 0.5f).SetDelay(delay);
  }
}

void uitween::Stars() {
  engine::TweenService& tweens = engine::TweenService::Of(world());
  const std::pair<engine::GameObject*, float> stars[] = {{star1.Get(), 0.0f}, {star2.Get(), 0.1f}, {star3.Get(), 0.2f}};
  for (const auto& [star, delay] : stars) {
    if (star) tweens.ScaleLocal(*star, {1.0f, 1.0f, 1.0f}, 2.0f).SetDelay(delay).SetEase("easeOutElastic");
  }
}

}  // namespace vorn
