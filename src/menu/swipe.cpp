/*
 * Drives a carousel whose items are this object's children, spread evenly over the scrollbar's
 * range. scroll_pos is the position being aimed at: a held mouse button copies it from the bar,
 * and a click or a UI action sets it to an item's position. OnFrame then moves the bar towards the
 * nearest item and eases the scales and colours to match the selection.
 */
#include "menu/swipe.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"

namespace vorn {

void swipe::Register(engine::ComponentRegistry& registry) {
  registry.RegisterComponent<swipe>("swipe")
      .Field("colors", &swipe::colors)
      .Field("scrollbar", &swipe::scrollbar)
      .Field("imageContent", &swipe::imageContent)
      .Field("scroll_pos", &swipe::scroll_pos);
}

std::vector<float> swipe::ItemPositions(int n) {
  std::vector<float> positions;
  if (n <= 0) return positions;
  if (n == 1) return {0.0f};  // one item: no step to divide by
  // Five items give 0, 0.25, 0.5, 0.75 and 1.
  for (int i = 0; i < n; ++i) positions.push_back(static_cast<float>(i) / static_cast<float>(n - 1));
  return positions;
}

int swipe::NearestItem(const std::vector<float>& positions, float scrollPosition) {
  if (positions.size() == 1) return 0;
  if (positions.empty()) return -1;
  // With five items half is 0.125, so a position of 0.3 lies between 0.125 and 0.375 and yields
  // item 1.
  const float half = 0.5f / static_cast<float>(positions.size() - 1);
  for (size_t i = 0; i < positions.size(); ++i) {
    if (scrollPosition < positions[i] + half && scrollPosition > positions[i] - half) return static_cast<int>(i);
  }
  // At the very ends a position exactly half a step away belongs to the nearer end item.
  return scrollPosition <= 0.0f ? 0 : static_cast<int>(positions.size()) - 1;
}

namespace {
engine::Vector3 Toward(const engine::Vector3& from, float x, float y) {
  // Covers a tenth of the remaining distance per call, so the change slows as it nears the goal:
  // from 0.8 towards 1 it goes to 0.82, then 0.838.
  return {from.x + (x - from.x) * 0.1f, from.y + (y - from.y) * 0.1f, 0.0f};
}
}  // namespace

void swipe::OnFrame() {
  const int n = transform().childCount();
  pos = ItemPositions(n);
  if (n == 0) {
    selected_ = -1;
    return;
  }
  engine::Scrollbar* bar = scrollbar.Get();
  const float dt = world().time().deltaTime();
  if (runIt && bar) {
    const int item = NearestItem(pos, scroll_pos);
    if (item >= 0 && btnNumber >= 0 && btnNumber < n) {
      const float target = pos[static_cast<size_t>(btnNumber)];
      // The clamp keeps a long frame from carrying the bar past its target.
      bar->SetValue(bar->value() + (target - bar->value()) * std::clamp(dt, 0.0f, 1.0f));
    }
    // Takes the "clicked" mark off again; otherwise the next search in WhichBtnClicked could stop
    // at this button instead of the new one.
    if (engine::Button* button = takeTheBtn.Get()) button->gameObject().SetName(".");
    time += dt;
    if (time > 1.0f) {
      time = 0.0f;
      runIt = false;
    }
  }
  if (bar) {
    if (engine::Input::Of(world()).GetMouseButton(0)) {
      // While the button is held the bar leads and nothing snaps; on release the last value read
      // here decides which item the bar settles on.
      scroll_pos = bar->value();
    } else {
      const int item = NearestItem(pos, scroll_pos);
      if (item >= 0) bar->SetValue(bar->value() + (pos[static_cast<size_t>(item)] - bar->value()) * 0.1f);
    }
  }
  const int selected = NearestItem(pos, scroll_pos);
  if (selected != selected_ && selected >= 0) {
    engine::Log::Warning("Current Selected Level" + std::to_string(selected));
  }
  selected_ = selected;
  engine::Transform* images = imageContent ? &imageContent.Get()->transform() : nullptr;
  for (int i = 0; i < n; ++i) {
    engine::Transform* item = transform().GetChild(i);
    // Images pair with items by child index, and an item without a matching image is still scaled.
    engine::Transform* image = images && i < images->childCount() ? images->GetChild(i) : nullptr;
    const bool isSelected = i == selected;
    const float scale = isSelected ? 1.0f : 0.8f;
    const float imageScale = isSelected ? 1.2f : 0.8f;
    if (item) item->SetLocalScale(Toward(item->localScale(), scale, scale));
    if (image) {
      image->SetLocalScale(Toward(image->localScale(), imageScale, imageScale));
      const size_t colour = isSelected ? 1 : 0;
      // With fewer than two colours set, an image whose entry is missing keeps the colour it has.
      if (auto* picture = image->gameObject().GetComponent<engine::Image>(); picture && colour < colors.size()) {
        picture->color = colors[colour];
      }
    }
  }
}

void swipe::WhichBtnClicked(engine::Button& button) {
  // The name serves as a temporary mark by which the loop below finds the button's index among the
  // children. A button that is not a direct child starts no slide.
  button.gameObject().SetName("clicked");
  const int n = transform().childCount();
  pos = ItemPositions(n);
  for (int k = 0; k < n; ++k) {
    if (transform().GetChild(k)->gameObject().name() == "clicked") {
      btnNumber = k;
      takeTheBtn = engine::Handle<engine::Button>(&button);
      time = 0.0f;
      scroll_pos = pos[static_cast<size_t>(k)];
      runIt = true;
      return;
    }
  }
}

bool swipe::RunUiAction(std::string_view action, std::string_view argument) {
  if (action != "SelectItem") return false;
  const int k = engine::UiActionTarget::ArgumentAsInt(argument);
  pos = ItemPositions(transform().childCount());
  if (k >= 0 && k < static_cast<int>(pos.size())) {
    btnNumber = k;
    time = 0.0f;
    scroll_pos = pos[static_cast<size_t>(k)];
    runIt = true;
  }
  // An index out of range changes no selection, yet the action still counts as handled.
  return true;
}

}  // namespace vorn
